/*
 * Draws the blackjack table and everything on it as child widgets laid over a painted background.
 * The constructor makes all the labels, buttons and moving pictures once, hidden at first apart
 * from a few parts inside hidden parents, and the other methods fill, move, show, raise and hide
 * them. Creation order sets the stacking of the cards, which showPlayerCard restores after a drill
 * has used one. Seats, hands, slots and chip places count from 1. What is on a card or chip is
 * kept as a property of its label, so that later moves can read it back.
 */
#include "ui/table/tabledisplay.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <algorithm>
#include <cmath>

#include "core/formats/statformats.h"
#include "ui/common/preferences.h"
#include "ui/presentation/picanimation.h"
#include "ui/presentation/pictures.h"
#include "ui/presentation/timings.h"
#include "ui/presentation/transpic.h"
#include "ui/table/tableplaces.h"

namespace korvo {

namespace {

// The label starts hidden and lets mouse events through to what lies beneath it. The running count
// labels turn this off again to get their tooltips.
QLabel* makeLabel(QWidget* parent, const QString& name, const QString& style) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setStyleSheet(style);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    l->hide();
    return l;
}

const QString kMoneyStyle = QStringLiteral("color: white; font-weight: bold;");
const QString kCountStyle = QStringLiteral("color: #ffe36e; font-weight: bold;");
// The amount on a chip: dark on a pale plate, so it reads on every chip
// colour even where it runs past the chip's light middle.
const QString kChipStyle =
    QStringLiteral("color: #1a1a1a; background: rgba(250, 248, 240, 230); border-radius: 4px;");
// Pixels on either side of the number. chipAmountRoom subtracts them and showChipAmount adds them
// back, so both must use this constant.
constexpr int kChipTextPadding = 1;
// The smallest chip amount still read at a glance.
constexpr int kChipAmountSmallest = 8;
const QString kResultStyle = QStringLiteral(
    "color: white; background: rgba(0, 0, 0, 150); border-radius: 3px; padding: 0 3px; "
    "font-weight: bold;");

const QString kHintStyle = QStringLiteral(
    "color: white; background: rgba(0, 0, 0, 110); border-radius: 6px; font-size: 15px; "
    "font-weight: bold;");

QString moneyText(float amount) {
    return QString::fromStdString(money(amount));
}

// The family of the table's condensed cut.
QString& condensedFamily() {
    // A static inside the function is set up on first use, so the family is ready whenever it is
    // asked for. The returned reference is what lets setChipCondensedFamily replace it.
    static QString family = QStringLiteral("DejaVu Sans Condensed");
    return family;
}

}  // namespace

// The width left for the digits: the chip less its margin and the plate's padding on both sides.
int chipAmountRoom() {
    return kChipSize.width() - 2 * places::kChipLabelMargin - 2 * kChipTextPadding;
}

// Affects amounts drawn from now on. A label already showing keeps its font until its amount is
// shown again.
void setChipCondensedFamily(const QString& family) {
    condensedFamily() = family;
}

// Tries ever narrower fonts and returns the first in which the text fits: 11 pixels bold, the same
// size condensed, then condensed at 10 and 9. The last resort of 8 pixels is returned without
// measuring, so a very long amount can still be wider than the room.
QFont chipAmountFont(const QString& text) {
    const int room = chipAmountRoom();
    auto fits = [&](const QFont& f) { return QFontMetrics(f).horizontalAdvance(text) <= room; };
    const QString sans = QStringLiteral("DejaVu Sans");
    QFont f(sans);
    f.setPixelSize(11);
    f.setBold(true);
    if (fits(f)) return f;
    // Without the condensed cut the sans itself is asked narrower, rather than
    // whatever the font set-up puts in place of a missing family.
    f.setFamily(QFontDatabase::hasFamily(condensedFamily()) ? condensedFamily() : sans);
    f.setStretch(QFont::Condensed);
    if (fits(f)) return f;
    // Where nothing narrows the letters, smaller ones, measured each time.
    for (int px = 10; px > kChipAmountSmallest; --px) {
        f.setPixelSize(px);
        if (fits(f)) return f;
    }
    f.setPixelSize(kChipAmountSmallest);
    return f;
}

namespace {

// Shows `amount` in a chip's label, centred across the chip at `chipAt`.
void showChipAmount(QLabel* label, QPoint chipAt, int amount) {
    const QString text = QString::number(amount);
    const QFont f = chipAmountFont(text);
    // The lower bound keeps the plate of a single digit at least as wide as it is high. Text that
    // fits chipAmountRoom never passes the upper bound, since room plus padding equals it; the
    // bound matters for amounts too wide even at the smallest size.
    const int width = std::clamp(QFontMetrics(f).horizontalAdvance(text) + 2 * kChipTextPadding,
                                 places::kChipLabelSize.height(),
                                 kChipSize.width() - 2 * places::kChipLabelMargin);
    label->setFont(f);
    label->setText(text);
    label->setAccessibleName(QStringLiteral("%1 dollars").arg(text));
    // Half of the spare width goes on the left: a plate 20 wide on a chip 40 wide would start 10
    // pixels in.
    label->setGeometry(chipAt.x() + (kChipSize.width() - width) / 2,
                       chipAt.y() + places::kChipLabelOffset.y(), width,
                       places::kChipLabelSize.height());
}

}  // namespace

TableDisplay::TableDisplay(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("imgTable"));
    setAccessibleName(QStringLiteral("Table"));
    setFixedSize(kTableSize);

    imgDiscard_ = makeLabel(this, QStringLiteral("imgDiscard"), {});
    imgDiscard_->setPixmap(discardPicture());
    imgDiscard_->setAccessibleName(QStringLiteral("Discard pile"));
    imgDiscard_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The label starts as a strip 2 pixels wide. With the picture aligned to the top left,
    // widening the label in setDiscardPileWidth uncovers more of the pile without moving it.
    imgDiscard_->setGeometry(places::kDiscardPile.x(), places::kDiscardPile.y(), 2,
                             places::kDiscardPileHeight);

    // Cards, stacked once and for all in the order they are made: seat 3
    // (left) to seat 1, each seat's hand 3 (left) to hand 1, each hand's
    // slots upwards. So a card on the right always lies over its neighbour on
    // the left, whose corner index (top left) stays in sight: a later card
    // of a hand over its earlier ones, and in a split every hand's first
    // cards beside the next hand's. Showing a card never restacks it.
    for (int p = kSeats; p >= 1; --p)
        for (int h = kMaxHands; h >= 1; --h)
            for (int k = 1; k <= kMaxHandCards; ++k) {
                // The first kHandPlaces slots take their number from defaultPlayerCardImage. Later
                // slots have no such number and build their name from seat, hand and slot.
                const QString name =
                    k <= kHandPlaces
                        ? QStringLiteral("imgP1%1").arg(defaultPlayerCardImage(k, h, p))
                        : QStringLiteral("imgP1x%1_%2_%3").arg(p).arg(h).arg(k);
                QLabel* card = makeLabel(this, name, {});
                card->setGeometry(QRect(places::playerCard(p, h, k), kCardSize));
                card->setAccessibleDescription(
                    QStringLiteral("Player %1, hand %2, card %3").arg(p).arg(h).arg(k));
                cards_[p][h][k] = card;
            }
    // The dealer's cards must be made after the players', because nextInStack treats the dealer's
    // first card as the one just above the last player card.
    for (int k = 1; k <= kMaxHandCards; ++k) {
        QLabel* card = makeLabel(
            this,
            k <= kHandPlaces ? QStringLiteral("imgD1%1").arg(k) : QStringLiteral("imgD1x%1").arg(k),
            {});
        card->setGeometry(QRect(places::dealerCard(k), kCardSize));
        card->setAccessibleDescription(QStringLiteral("Dealer, card %1").arg(k));
        dealerCards_[k] = card;
    }

    for (int p = 1; p <= kSeats; ++p) {
        for (int place = 1; place <= 4; ++place) {
            // Four places per seat in one run: seat 1 has 1 to 4, seat 2 has 5 to 8, seat 3 has 9
            // to 12. Seat 2, place 3 gives 4 + 3 = 7. chip and chipAmount use the same formula.
            const int n = (p - 1) * 4 + place;
            imgC_[n] = makeLabel(this, QStringLiteral("imgC%1").arg(n), {});
            imgC_[n]->setGeometry(QRect(chipPlace(p, place), kChipSize));
            lblCamt_[n] = makeLabel(this, QStringLiteral("lblCamt%1").arg(n), kChipStyle);
            lblCamt_[n]->setAlignment(Qt::AlignCenter);
            lblCamt_[n]->setGeometry(
                QRect(chipPlace(p, place) + places::kChipLabelOffset, places::kChipLabelSize));
        }
        // Each seat has one more chip, for its winnings. It has its own arrays because it is shown
        // and hidden apart from the bets.
        imgCwon_[p] = makeLabel(this, QStringLiteral("imgCwon%1").arg(p), {});
        imgCwon_[p]->setGeometry(QRect(places::kWinChip[p], kChipSize));
        lblCwon_[p] = makeLabel(this, QStringLiteral("lblCwon%1").arg(p), kChipStyle);
        lblCwon_[p]->setAlignment(Qt::AlignCenter);
        lblCwon_[p]->setGeometry(
            QRect(places::kWinChip[p] + places::kChipLabelOffset, places::kChipLabelSize));

        lblTotal[p] = makeLabel(this, QStringLiteral("lblTotal%1").arg(p), kMoneyStyle);
        lblTotal[p]->setGeometry(QRect(places::kTotalLabel[p], places::kTotalLabelSize));
        lblCnt[p] = makeLabel(this, QStringLiteral("lblCnt%1").arg(p), kCountStyle);
        lblCnt[p]->setGeometry(QRect(places::kCountLabel[p], places::kCountLabelSize));
        // The yellow number says what it is when the mouse rests on it.
        lblCnt[p]->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        lblCnt[p]->setToolTip(
            QStringLiteral("Running count of Player %1 (C shows or hides the counts)").arg(p));
        lblCnt[p]->setAccessibleName(QStringLiteral("Running count, Player %1").arg(p));
        lblCnt[p]->setAccessibleDescription(
            QStringLiteral("The running count of Player %1: the sum of the count values of "
                           "every card seen since the shuffle, by the seat's counting system.")
                .arg(p));
    }

    lblPhand_ = makeLabel(this, QStringLiteral("lblPhand"), kResultStyle);
    lblPtotal = makeLabel(this, QStringLiteral("lblPtotal"), kResultStyle);
    lblPtotal->setAccessibleName(QStringLiteral("Your hand's total"));
    // Read once here; later changes come in through setHandTotalsShown.
    handTotalsShown_ = preferences::showHandTotals();

    // What to do first, on the empty table.
    lblHint = makeLabel(this, QStringLiteral("lblHint"), kHintStyle);
    lblHint->setText(QStringLiteral("Choose Game \u25B8 Start Game to deal"));
    lblHint->setAlignment(Qt::AlignCenter);
    lblHint->setGeometry(places::kHintRect);
    lblHint->setAccessibleName(lblHint->text());
    lblDhand_ = makeLabel(this, QStringLiteral("lblDhand"), kResultStyle);

    imgPeek_ = makeLabel(this, QStringLiteral("imgPeek"), {});
    imgPeek_->setPixmap(peekPicture());
    imgPeek_->setAccessibleName(QStringLiteral("Peek device"));
    imgPeek_->setGeometry(QRect(places::kPeek, kPeekSize));
    shpPeek_ = makeLabel(this, QStringLiteral("shpPeek"), {});
    shpPeek_->setGeometry(QRect(places::kPeekLight, kPeekLightSize));
    // This redraws the device as well as the light, so both labels must exist before the call.
    setPeekLight(PeekLight::Black);

    lblShuffle_ = makeLabel(this, QStringLiteral("lblShuffle"),
                            QStringLiteral("color: #ff3030; font-size: 18px; font-weight: bold;"));
    lblShuffle_->setAlignment(Qt::AlignCenter);
    lblShuffle_->setGeometry(places::kShuffleLabel);

    fmPlay = new QFrame(this);
    fmPlay->setObjectName(QStringLiteral("fmPlay"));
    fmPlay->setAccessibleName(QStringLiteral("Actions"));
    fmPlay->setFrameShape(QFrame::StyledPanel);
    // The frame's style is limited by its object name, so it does not spread to child widgets. The
    // button heights are held down to let two rows fit into the fixed frame.
    fmPlay->setStyleSheet(
        QStringLiteral("QFrame#fmPlay { background: rgba(0, 40, 20, 170); border-radius: 4px; }"
                       "QPushButton { padding: 0 2px; min-height: 15px; max-height: 17px; }"));
    auto* grid = new QGridLayout(fmPlay);
    grid->setContentsMargins(3, 1, 3, 1);
    grid->setSpacing(2);
    // Makes a button as a child of the frame and puts it into the grid, so showing, hiding or
    // moving the frame takes the buttons along. The shortcut letters must differ: Split uses P
    // because S belongs to Stand.
    auto button = [&](const char* name, const QString& text, int row, int col) {
        auto* b = new QPushButton(text, fmPlay);
        b->setObjectName(QString::fromLatin1(name));
        b->setFocusPolicy(Qt::StrongFocus);
        grid->addWidget(b, row, col);
        return b;
    };
    cmdHit = button("cmdHit", QStringLiteral("&Hit"), 0, 0);
    cmdStand = button("cmdStand", QStringLiteral("&Stand"), 0, 1);
    cmdDouble = button("cmdDouble", QStringLiteral("&Double"), 0, 2);
    cmdSplit = button("cmdSplit", QStringLiteral("S&plit"), 1, 0);
    cmdSurr = button("cmdSurr", QStringLiteral("Su&rr"), 1, 1);
    cmdRec = button("cmdRec", QString(), 1, 2);
    cmdRec->setIcon(QIcon(tutorIconPicture()));
    cmdRec->setToolTip(QStringLiteral("What does the strategy say? (advice)"));
    cmdRec->setAccessibleName(QStringLiteral("Advice"));
    cmdRec->setAccessibleDescription(cmdRec->toolTip());
    fmPlay->setFixedSize(places::kPlayFrameSize);
    // A starting place only. Later showActionFrame changes the horizontal position and
    // setPlayFrameTop the vertical one, each leaving the other as it is.
    fmPlay->move(places::kPlayFrameLeft[1], places::kPlayFrameTop);
    fmPlay->hide();

    cmdWong = new QPushButton(QStringLiteral("Wong-In"), this);
    cmdWong->setObjectName(QStringLiteral("cmdWong"));
    cmdWong->hide();

    imgHand_ = new Transpic(this);
    imgHand_->setObjectName(QStringLiteral("imgHand"));
    imgHand_->setAccessibleName(QStringLiteral("Pointer: this seat plays"));
    // The mask colour is set before the picture, here and for the tutor below.
    imgHand_->setMaskColor(kHandMaskColor);
    imgHand_->setPicture(pointerPicture());
    imgHand_->move(places::kPointerStart);
    imgHand_->hide();

    transtutor_ = new Transpic(this);
    transtutor_->setObjectName(QStringLiteral("transtutor"));
    transtutor_->setAccessibleName(QStringLiteral("Tutor"));
    transtutor_->setMaskColor(kTutorMaskColor);
    transtutor_->setPicture(tutorPicture());
    transtutor_->hide();
    // As a child of the tutor picture the text moves, rises and hides with it, and its geometry is
    // relative to the picture.
    lblTutor_ = new QLabel(transtutor_);
    lblTutor_->setObjectName(QStringLiteral("lblTutor"));
    lblTutor_->setGeometry(kTutorLabelLeft, kTutorLabelTop, kTutorLabelWidth, kTutorLabelHeight);
    lblTutor_->setAlignment(Qt::AlignCenter);
    lblTutor_->setWordWrap(true);
    QFont tutorFont(QStringLiteral("Arial"));
    tutorFont.setPointSizeF(8.25);
    tutorFont.setBold(true);
    lblTutor_->setFont(tutorFont);
    lblTutor_->setStyleSheet(QStringLiteral("color: black; background: transparent;"));
}

void TableDisplay::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The target rectangle makes the picture fill the table's fixed size, whatever its own pixel
    // size.
    p.drawPixmap(QRect(QPoint(0, 0), kTableSize), tablePicture());
}

// ---- Cards -------------------------------------------------------------------

QLabel* TableDisplay::cardLabel(int seat, int hand, int slot) const {
    // Out of range gives null, and the callers then do nothing. This check also guards
    // nextInStack, which indexes the array without one.
    if (seat < 1 || seat > kSeats || hand < 1 || hand > kMaxHands || slot < 1 ||
        slot > kMaxHandCards)
        return nullptr;
    return cards_[seat][hand][slot];
}

// The card made next after a player's card: the one that lies over it.
QLabel* TableDisplay::nextInStack(int seat, int hand, int slot) const {
    // Follows the order in which the constructor made the cards. After the last slot comes slot 1
    // of the next lower hand, after hand 1 the highest hand of the next lower seat, and after seat
    // 1, hand 1 the dealer's first card.
    if (slot < kMaxHandCards) return cards_[seat][hand][slot + 1];
    if (hand > 1) return cards_[seat][hand - 1][1];
    if (seat > 1) return cards_[seat - 1][kMaxHands][1];
    return dealerCards_[1];
}

void TableDisplay::showPlayerCard(int seat, int hand, int slot, int pictureId) {
    lblHint->hide();  // the table is in use
    if (QLabel* card = cardLabel(seat, hand, slot)) {
        // A drill may have moved the picture and raised it: back to its place
        // on the table and in the stack.
        card->move(places::playerCard(seat, hand, slot));
        card->stackUnder(nextInStack(seat, hand, slot));
        card->setPixmap(picture(pictureId));
        // Remembered on the label so that movePlayerCard can show the same card elsewhere.
        card->setProperty("picture", pictureId);
        card->setAccessibleName(pictureName(pictureId));
        card->show();
    }
}

void TableDisplay::hidePlayerCard(int seat, int hand, int slot) {
    if (QLabel* card = cardLabel(seat, hand, slot)) card->hide();
}

// Nothing slides here: the picture number is carried over to the target label. The source is
// hidden first, so a move onto the same place still ends with the card showing. If the target is
// out of range, the card is simply hidden.
void TableDisplay::movePlayerCard(int seat, int fromHand, int fromSlot, int toHand, int toSlot) {
    QLabel* from = cardLabel(seat, fromHand, fromSlot);
    if (!from) return;
    const int pictureId = from->property("picture").toInt();
    from->hide();
    showPlayerCard(seat, toHand, toSlot, pictureId);
}

void TableDisplay::hideHandCards(int seat, int hand) {
    // Goes through all possible slots, because no count of the cards in a hand is kept here.
    for (int k = 1; k <= kMaxHandCards; ++k) hidePlayerCard(seat, hand, k);
}

void TableDisplay::showDealerCard(int slot, int pictureId) {
    if (slot < 1 || slot > kMaxHandCards) return;
    lblHint->hide();
    // No method here moves or raises a dealer card, so there is no place in the stack to restore
    // as there is in showPlayerCard.
    dealerCards_[slot]->setPixmap(picture(pictureId));
    dealerCards_[slot]->setProperty("picture", pictureId);
    dealerCards_[slot]->setAccessibleName(pictureName(pictureId));
    dealerCards_[slot]->show();
}

// ---- Result labels --------------------------------------------------------------

void TableDisplay::showHandResult(int seat, int hand, int slot, const std::string& text) {
    if (seat < 1 || seat > kSeats) return;
    // Beside the hand, level with its top card.
    const int top = places::kHandResultBase[seat] - places::kCardRise * std::min(slot, kHandPlaces);
    lblPhand_->setText(QString::fromStdString(text));
    lblPhand_->adjustSize();
    // Higher hand numbers lie further left, one kHandSpacing each. The height rises with each card
    // up to kHandPlaces and then stays, so a long hand does not push the label ever higher.
    lblPhand_->move(places::kHandResultLeft[seat] - places::kHandSpacing * hand, top);
    lblPhand_->show();
    lblPhand_->raise();
}

void TableDisplay::hideHandResult() {
    lblPhand_->hide();
}

void TableDisplay::showHandTotal(int seat, int hand, int slot, const std::string& text) {
    if (seat < 1 || seat > kSeats || hand < 1 || hand > kMaxHands) return;
    lblPtotal->setText(QString::fromStdString(text));
    // The text and its spoken name are set even when totals are switched off; only the visibility
    // depends on the setting.
    lblPtotal->setAccessibleName(QStringLiteral("Your hand's total: ") + lblPtotal->text());
    lblPtotal->adjustSize();
    // Where the hand's result will show once it is settled.
    const int top = places::kHandResultBase[seat] - places::kCardRise * std::min(slot, kHandPlaces);
    lblPtotal->move(places::kHandResultLeft[seat] - places::kHandSpacing * hand, top);
    lblPtotal->setVisible(handTotalsShown_);
    lblPtotal->raise();
}

void TableDisplay::hideHandTotal() {
    lblPtotal->hide();
}

void TableDisplay::setHandTotalsShown(bool on) {
    // Switching on does not bring a total back by itself: it appears with the next showHandTotal.
    // Switching off hides a visible one at once.
    handTotalsShown_ = on;
    if (!on) lblPtotal->hide();
}

void TableDisplay::showStartHint(bool visible) {
    lblHint->setVisible(visible);
    if (visible) lblHint->raise();
}

void TableDisplay::showDealerResult(int dealerCards, const std::string& text) {
    lblDhand_->setText(QString::fromStdString(text));
    lblDhand_->adjustSize();
    // The label moves right with each dealer card up to kHandPlaces cards. For longer hands it
    // stays where it is.
    lblDhand_->move(places::kDealerResult +
                    QPoint(places::kDealerResultStep * std::min(dealerCards, kHandPlaces), 0));
    lblDhand_->show();
    lblDhand_->raise();
}

// ---- Chips ---------------------------------------------------------------------

QPoint TableDisplay::chipPlace(int seat, int place) const {
    // The extra chip has a table of its own with one place per seat, the other places are looked
    // up by seat and place.
    return place == kExtraChipPlace ? places::kExtraChip[seat] : places::kBetChip[seat][place];
}

// Neither this nor chipAmount checks its arguments, so callers must test seat and place first.
QLabel* TableDisplay::chip(int seat, int place) const {
    return imgC_[(seat - 1) * 4 + place];
}
QLabel* TableDisplay::chipAmount(int seat, int place) const {
    return lblCamt_[(seat - 1) * 4 + place];
}

void TableDisplay::showChipPicture(QLabel* chipLabel, QLabel* amountLabel, QPoint at, int amount) {
    chipLabel->setPixmap(chipPicture(chipForAmount(amount)));
    // Kept so that takeChip and takeHalfChip know what lies here when the dealer's hand comes for
    // it.
    chipLabel->setProperty("amount", amount);
    chipLabel->setAccessibleName(QStringLiteral("Chip of %1 dollars").arg(amount));
    chipLabel->move(at);
    chipLabel->show();
    chipLabel->raise();
    // The number is raised after the chip; in the opposite order the chip would cover it.
    showChipAmount(amountLabel, at, amount);
    amountLabel->show();
    amountLabel->raise();
}

void TableDisplay::placeChip(int seat, int place, int amount) {
    if (seat < 1 || seat > kSeats || place < 1 || place > 4) return;
    showChipPicture(chip(seat, place), chipAmount(seat, place), chipPlace(seat, place), amount);
}

// The dealer's hand carries a chip from the house to just above the seat's winning place, and the
// real chip is put down after that call. The seat is used as an index directly and must lie in 1
// to kSeats.
void TableDisplay::payWinnings(int seat, int amount) {
    const QPoint target = places::kWinChip[seat] - places::kAboveChip;
    animatePicture(this, dealerHandPicture(chipForAmount(amount)), places::kHouse.x(),
                   places::kHouse.y(), target.x(), target.y(), timings::kChipMoveSteps,
                   timings::kChipMoveMs);
    showChipPicture(imgCwon_[seat], lblCwon_[seat], places::kWinChip[seat], amount);
}

// The way back after payWinnings, from the same point above the chip to the house, with picture 0
// in place of one chosen by amount.
void TableDisplay::returnDealerHand(int seat) {
    const QPoint from = places::kWinChip[seat] - places::kAboveChip;
    animatePicture(this, dealerHandPicture(0), from.x(), from.y(), places::kHouse.x(),
                   places::kHouse.y(), timings::kChipMoveSteps, timings::kChipMoveMs);
}

// The hand goes out with picture 0, the chip and its number vanish under it, and the hand returns
// with a picture chosen by the amount. Hiding between the two trips makes it look as if the hand
// picked the chip up.
void TableDisplay::takeChip(int seat, int place) {
    if (seat < 1 || seat > kSeats || place < 1 || place > 4) return;
    const QPoint above = chipPlace(seat, place) - places::kAboveChip;
    const int amount = chip(seat, place)->property("amount").toInt();
    animatePicture(this, dealerHandPicture(0), places::kHouse.x(), places::kHouse.y(), above.x(),
                   above.y(), timings::kChipMoveSteps, timings::kChipMoveMs);
    hideChip(seat, place);
    animatePicture(this, dealerHandPicture(chipForAmount(amount)), above.x(), above.y(),
                   places::kHouse.x(), places::kHouse.y(), timings::kChipMoveSteps,
                   timings::kChipMoveMs);
}

// Like takeChip, but the chip stays and its number changes between the two trips. With 50 on the
// place and 25 remaining, the hand carries back the picture for 50 - 25 = 25.
void TableDisplay::takeHalfChip(int seat, int place, int remaining) {
    if (seat < 1 || seat > kSeats || place < 1 || place > 4) return;
    const QPoint above = chipPlace(seat, place) - places::kAboveChip;
    const int amount = chip(seat, place)->property("amount").toInt();
    animatePicture(this, dealerHandPicture(0), places::kHouse.x(), places::kHouse.y(), above.x(),
                   above.y(), timings::kChipMoveSteps, timings::kChipMoveMs);
    chip(seat, place)->setAccessibleName(QStringLiteral("Chip of %1 dollars").arg(remaining));
    showChipAmount(chipAmount(seat, place), chipPlace(seat, place), remaining);
    animatePicture(this, dealerHandPicture(chipForAmount(amount - remaining)), above.x(), above.y(),
                   places::kHouse.x(), places::kHouse.y(), timings::kChipMoveSteps,
                   timings::kChipMoveMs);
}

void TableDisplay::hideChip(int seat, int place) {
    if (seat < 1 || seat > kSeats || place < 1 || place > 4) return;
    chip(seat, place)->hide();
    chipAmount(seat, place)->hide();
}

void TableDisplay::hideWinnings(int seat) {
    // Like payWinnings, this needs a seat in 1 to kSeats.
    imgCwon_[seat]->hide();
    lblCwon_[seat]->hide();
}

// ---- Pointer ----------------------------------------------------------------------

void TableDisplay::pointerToDealer() {
    // Sets the place directly, without the ffmove calls that movePointerTo makes.
    imgHand_->move(places::kPointerHome);
}

void TableDisplay::movePointerTo(QPoint at) {
    // The first move only makes the pointer ready where it is.
    if (!imgHand_->backgroundSaved()) imgHand_->ffmove(imgHand_->x(), imgHand_->y());
    // The pointer is raised after the move, so it lies over cards and chips raised since.
    imgHand_->ffmove(at.x(), at.y());
    imgHand_->raise();
}

void TableDisplay::beginPointerSlide(int target) {
    // A slide is one call here, then pointerSlideStep for each step, then endPointerSlide. Both
    // ends are fixed now, so the steps are worked out from the same two points although the
    // pointer is moving. A target that is no seat means the way home.
    slideFrom_ = imgHand_->pos();
    slideTo_ =
        target >= 1 && target <= kSeats ? places::kPointerSeat[target] : places::kPointerHome;
}

void TableDisplay::pointerSlideStep(int step) {
    movePointerTo(places::pointerSlidePlace(slideFrom_, slideTo_, step));
}

void TableDisplay::endPointerSlide() {
    // Puts the pointer exactly on its target, whatever place the last step gave.
    movePointerTo(slideTo_);
}

void TableDisplay::movePointerToCard(int seat, int hand, int cardCount) {
    if (seat < 1 || seat > kSeats || hand < 1 || hand > kMaxHands) return;
    // The card count is held to 1 at least, so an empty hand is pointed at where its first card
    // would lie.
    movePointerTo(places::pointerAtCard(seat, hand, std::clamp(cardCount, 1, kMaxHandCards)));
}

void TableDisplay::showPointer(bool visible) {
    imgHand_->setVisible(visible);
    if (visible) imgHand_->raise();
}

// ---- Peek, discard pile, shuffle message ------------------------------------------------

void TableDisplay::showPeekDevice(bool visible, int raisedBy) {
    // Visibility and height are kept as members, so a change of light can redraw the device
    // without knowing how far it is raised.
    peekShown_ = visible;
    peekRaisedBy_ = std::clamp(raisedBy, 0, kPeekSize.height());
    placePeekDevice();
    if (visible) {
        imgPeek_->raise();
        shpPeek_->raise();
    }
}

void TableDisplay::placePeekDevice() {
    // Raised, the device slides under the table's top edge: only the part
    // still on the table is shown, from its bottom up, so no frame of the
    // slide reaches past the table.
    auto place = [this](QLabel* label, const QPixmap& whole, QPoint at) {
        // The place on the table is counted in logical pixels but the picture is cut in device
        // pixels. At a ratio of 2, a part 30 by 20 that starts 10 down is copied as 60 by 40
        // starting 20 down.
        const qreal d = whole.devicePixelRatio();
        const QRect full(at - QPoint(0, peekRaisedBy_), whole.deviceIndependentSize().toSize());
        const QRect shown = full.intersected(places::kTableRect);
        if (shown.isEmpty()) {
            label->hide();
            return;
        }
        // The visible part in the picture's own coordinates. If the device starts 10 pixels above
        // the table, the shown part begins 10 rows down in the picture.
        const QRect from = shown.translated(-full.topLeft());
        QPixmap part = whole.copy(qRound(from.x() * d), qRound(from.y() * d),
                                  qRound(from.width() * d), qRound(from.height() * d));
        // With the same ratio as the whole, the part is drawn at its logical size and matches the
        // label's geometry.
        part.setDevicePixelRatio(d);
        label->setGeometry(shown);
        label->setPixmap(part);
        label->setVisible(peekShown_);
    };
    // Both pieces use the same peekRaisedBy_, so the light keeps its place on the device as it
    // slides.
    place(imgPeek_, peekPicture(), places::kPeek);
    place(shpPeek_, peekLightPicture(peekLight_), places::kPeekLight);
}

// Draws one step of an animation, counted from 0, and returns the pause that belongs to it; -1
// means that no such step is left and nothing was drawn. No waiting is done here, so the caller
// counts the steps and keeps the time.
float TableDisplay::peekAnimationStep(PeekAnimation animation, int step) {
    using namespace timings;
    const int top = kPeekSteps * kPeekStepPixels;
    switch (animation) {
        case PeekAnimation::Lower:
            // Shown at the top, then a step lower each pause down to its place.
            if (step > kPeekSteps) return -1;
            // Step 0 is at full height and step kPeekSteps at 0, so lowering draws kPeekSteps + 1
            // positions.
            showPeekDevice(true, top - step * kPeekStepPixels);
            return step == 0 ? 0 : kPeekStepTenths;
        case PeekAnimation::FlashRed:
        case PeekAnimation::FlashGreen:
            if (step >= 2 * kPeekFlashes) return -1;
            // Even steps show the colour and odd steps black. The number of steps is even, so a
            // finished flash leaves the light off.
            setPeekLight(step % 2 != 0                          ? PeekLight::Black
                         : animation == PeekAnimation::FlashRed ? PeekLight::Red
                                                                : PeekLight::Green);
            return kPeekFlashTenths;
        case PeekAnimation::Raise:
            // A step higher each pause, then away.
            if (step > kPeekSteps) return -1;
            if (step == kPeekSteps) {
                // The step before this one already stood at full height, so the device disappears
                // from there and no pause is needed.
                showPeekDevice(false, top);
                return 0;
            }
            // Step 0 already moves the device up by one step, because it is standing in its place
            // when raising starts.
            showPeekDevice(true, (step + 1) * kPeekStepPixels);
            return kPeekStepTenths;
    }
    return -1;
}

void TableDisplay::setPeekLight(PeekLight colour) {
    const QColor c = colour == PeekLight::Red     ? QColor(230, 20, 20)
                     : colour == PeekLight::Green ? QColor(20, 220, 40)
                                                  : QColor(Qt::black);
    // Stored before the redraw, because placePeekDevice draws the light from this member. The
    // property below holds the colour as text: red, with 230, 20, 20, reads #e61414.
    peekLight_ = c;
    placePeekDevice();
    shpPeek_->setProperty("light", c.name());
    shpPeek_->setAccessibleName(colour == PeekLight::Red     ? QStringLiteral("Peek light: red")
                                : colour == PeekLight::Green ? QStringLiteral("Peek light: green")
                                                             : QStringLiteral("Peek light: off"));
}

void TableDisplay::showDiscardPile(bool visible) {
    imgDiscard_->setVisible(visible);
}

void TableDisplay::setDiscardPileWidth(int pixels) {
    // Only the width changes, and it is held between nothing and the full picture, so an oversized
    // value shows the whole pile.
    imgDiscard_->resize(std::clamp(pixels, 0, kDiscardSize.width()), places::kDiscardPileHeight);
}

void TableDisplay::showShuffleText(const std::string& text) {
    const QString shown = QString::fromStdString(text);
    lblShuffle_->setText(shown);
    // A text that is empty or only spaces takes the message off the table.
    lblShuffle_->setVisible(!shown.trimmed().isEmpty());
    lblShuffle_->raise();
}

// ---- Seat labels ---------------------------------------------------------------------

void TableDisplay::showBankroll(int seat, bool visible, float amount) {
    // The amount is written even when the label is to be hidden, so the text is never older than
    // the last call. The seat is not checked here and must lie in 1 to kSeats.
    lblTotal[seat]->setText(moneyText(amount));
    lblTotal[seat]->setAccessibleName(
        QStringLiteral("Bankroll, Player %1: %2").arg(seat).arg(lblTotal[seat]->text()));
    lblTotal[seat]->setVisible(visible);
}

void TableDisplay::showCount(int seat, bool visible, int count) {
    // As with the bankroll, the number is updated whether or not it is shown, and the seat must be
    // valid.
    lblCnt[seat]->setText(QString::number(count));
    // A screen reader says the number with what it is.
    lblCnt[seat]->setAccessibleName(
        QStringLiteral("Running count, Player %1: %2").arg(seat).arg(count));
    lblCnt[seat]->setVisible(visible);
}

// ---- Action frame, Wong-In ---------------------------------------------------------------

void TableDisplay::setPlayFrameTop(int top) {
    fmPlay->move(fmPlay->x(), top);
}

void TableDisplay::showActionFrame(int seat, const ActionButtons& buttons) {
    if (seat < 1 || seat > kSeats) return;
    fmPlay->move(places::kPlayFrameLeft[seat], fmPlay->y());
    // Kept because setActionsBusy needs to know which moves are allowed when it switches the
    // buttons on again.
    buttons_ = buttons;
    enableButtons();
    fmPlay->show();
    fmPlay->raise();
    // While busy, cmdRec is disabled and could not take the focus. The wish stays in
    // buttons_.focusRec, and setActionsBusy grants it at the end.
    if (buttons.focusRec && !busy_) cmdRec->setFocus();
}

void TableDisplay::setActionsBusy(bool busy) {
    // A repeated call must not get past this line: a second busy call would replace the remembered
    // button with whatever has the focus by then.
    if (busy == busy_) return;
    busy_ = busy;
    if (busy) {
        // Disabling the focused button would send the focus out of the frame:
        // it is remembered and comes back when the move has ended.
        QWidget* focus = fmPlay->focusWidget();
        focusBeforeBusy_ = focus && fmPlay->isAncestorOf(focus) ? focus : nullptr;
        // The frame itself stays enabled, so it can hold the focus while its buttons are off.
        if (focusBeforeBusy_) fmPlay->setFocus();
    }
    // Comes before the choice of focus below, which asks whether the remembered button is enabled
    // again.
    enableButtons();
    if (!busy && fmPlay->isVisible()) {
        // If Split had the focus and is no longer allowed, the focus goes to the advice button
        // when focusRec asks for that, and otherwise to Hit.
        QWidget* back = focusBeforeBusy_ && focusBeforeBusy_->isEnabled() ? focusBeforeBusy_.data()
                        : buttons_.focusRec                               ? cmdRec
                                                                          : cmdHit;
        // With nothing remembered and no wish for the advice button, the focus is left alone, so
        // the end of a move does not take it from another widget.
        if (focusBeforeBusy_ || buttons_.focusRec) back->setFocus();
    }
    if (!busy) focusBeforeBusy_ = nullptr;
}

void TableDisplay::enableButtons() {
    // A move needs both the permission from showActionFrame and a table that is not busy. Advice
    // has no permission of its own and depends on busy alone.
    cmdHit->setEnabled(buttons_.hit && !busy_);
    cmdStand->setEnabled(buttons_.stand && !busy_);
    cmdDouble->setEnabled(buttons_.dbl && !busy_);
    cmdSplit->setEnabled(buttons_.split && !busy_);
    cmdSurr->setEnabled(buttons_.surrender && !busy_);
    cmdRec->setEnabled(!busy_);
}

void TableDisplay::showActions(bool visible) {
    fmPlay->setVisible(visible);
}
bool TableDisplay::actionsVisible() const {
    return fmPlay->isVisible();
}

void TableDisplay::showWongButton(int seat) {
    // A seat outside the range is the way to take the button off the table.
    if (seat < 1 || seat > kSeats) {
        cmdWong->hide();
        return;
    }
    cmdWong->adjustSize();
    cmdWong->move(places::kWongButton[seat]);
    cmdWong->show();
    cmdWong->raise();
}

// ---- Tutor -----------------------------------------------------------------------------

void TableDisplay::showTutor(int seat, const std::string& text) {
    if (seat < 1 || seat > kSeats) return;
    // The old advice is cleared before the picture dissolves in, and the new text is set after
    // that call, so the dissolve does not carry stale words.
    lblTutor_->clear();
    transtutor_->move(places::kTutorLeft[seat], places::kTutorTop[seat]);
    transtutor_->raise();
    transtutor_->Dissolve(1, timings::kTutorDissolveBlock, timings::kTutorDissolveSeconds);
    lblTutor_->setText(QString::fromStdString(text));
    transtutor_->setAccessibleName(QStringLiteral("Tutor: ") + lblTutor_->text());
    lblTutor_->show();
    // Paints the text at once instead of waiting for the event loop.
    lblTutor_->repaint();
}

void TableDisplay::hideTutor() {
    transtutor_->hide();
    // Asks for the table to be painted again where the tutor stood.
    update();
}

// ---- Round ------------------------------------------------------------------------------

void TableDisplay::clearTableDisplay() {
    // Removes what belongs to one round: pointer, actions, results, chips and cards. Bankrolls,
    // counts, the discard pile, the peek device, the tutor and the shuffle message are left as
    // they are.
    imgHand_->hide();
    fmPlay->hide();
    lblDhand_->hide();
    lblPhand_->hide();
    lblPtotal->hide();
    // Twelve chips are four places for each of three seats, in the numbering the constructor uses.
    for (int n = 1; n <= 12; ++n) {
        imgC_[n]->hide();
        lblCamt_[n]->hide();
    }
    for (int p = 1; p <= kSeats; ++p) {
        hideWinnings(p);
        for (int h = 1; h <= kMaxHands; ++h) hideHandCards(p, h);
    }
    for (int k = 1; k <= kMaxHandCards; ++k) dealerCards_[k]->hide();
}

// ---- Operations the drills use ---------------------------------------------------

void TableDisplay::showDrillCard(int place, int pictureId) {
    // A drill has two places, and each borrows a fixed player card label instead of having one of
    // its own.
    if (place != 1 && place != 2) return;
    lblHint->hide();
    QLabel* card =
        cards_[places::kDrillCardSeat][places::kDrillCardHand[place]][places::kDrillCardSlot];
    // This takes the label out of its place and, with the raise below, out of the stacking order.
    // showPlayerCard undoes both the next time the card is dealt; hiding it does not.
    card->move(places::kDrillCard[place]);
    card->setPixmap(picture(pictureId));
    card->setProperty("picture", pictureId);
    card->setAccessibleName(pictureName(pictureId));
    card->show();
    card->raise();
}

}  // namespace korvo
