// The table in the main window keeps what the player must read in sight:
// the tutor beside the seat's cards, split and long hands with every corner
// index showing, whole chip amounts, the pointer on the felt and off the
// chip rack, the dealer's total off the printed lettering, nothing under the
// menu bar, and a name for every control and card.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <memory>
#include <vector>

#include "core/engine/card.h"
#include "tests/support/uitestutil.h"
#include "ui/drills/frmdrill.h"
#include "ui/drills/frmpdrill.h"
#include "ui/presentation/pictures.h"
#include "ui/presentation/transpic.h"
#include "ui/shell/frmmain.h"
#include "ui/shell/frmsave.h"
#include "ui/shell/frmsplash.h"
#include "ui/table/tabledisplay.h"
#include "ui/table/tableplaces.h"

using namespace korvo;
using namespace korvo::test;

namespace {

int face(int rank, int suit) {
    return cardPicture(13 * suit + rank);
}

QString nameOf(QWidget* w) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(QAccessible::Name) : QString();
}

std::string describe(const QWidget* w) {
    return (w->metaObject()->className() + QStringLiteral(" ") + w->objectName()).toStdString();
}

// Where a label's text is drawn (left-aligned labels: from its left edge).
QRect textRect(const QLabel* l) {
    return QRect(l->pos(), QSize(l->fontMetrics().horizontalAdvance(l->text()), l->height()));
}

}  // namespace

class TableLayout : public ::testing::Test {
protected:
    TableLayout() : w(state, KORVO_RESOURCES) {
        w.show();
        w.start();
        w.applyLayout(7501);  // the normal layout
    }
    QLabel* label(const QString& name) { return table()->findChild<QLabel*>(name); }
    TableDisplay* table() { return w.table(); }
    DisplayPort& view() { return *w.table(); }
    // Every card label of the table that shows, in stacking order (lowest first).
    std::vector<QLabel*> shownCards() {
        std::vector<QLabel*> cards;
        for (QObject* o : table()->children())
            if (auto* l = qobject_cast<QLabel*>(o);
                l && l->isVisible() && l->property("picture").isValid())
                cards.push_back(l);
        return cards;
    }
    void fillHands(int seat, int hands, int cards) {
        for (int h = 1; h <= hands; ++h)
            for (int k = 1; k <= cards; ++k) view().showPlayerCard(seat, h, k, face(10, h % 4));
    }

    DataFolder data;
    GameClock clock;
    AppState state;
    FrmMain w;
};

TEST_F(TableLayout, TheTutorLeavesTheSeatsCardsChipsAndLabelsInSight) {
    for (int p = 1; p <= kSeats; ++p) {
        SCOPED_TRACE("seat " + std::to_string(p));
        view().clearTableDisplay();
        // The fullest the seat gets: three hands of every slot, every chip
        // with a five-digit amount, its labels and the action buttons.
        fillHands(p, kMaxHands, kMaxHandCards);
        for (int place = 1; place <= 4; ++place) view().placeChip(p, place, 32767);
        view().payWinnings(p, 65534);
        view().showBankroll(p, true, 66534.5f);
        view().showCount(p, true, -12);
        ActionButtons buttons;
        buttons.hit = buttons.stand = true;
        view().showActionFrame(p, buttons);
        view().showTutor(p, "Should have SURRENDERED");

        auto* tutor = table()->findChild<Transpic*>("transtutor");
        ASSERT_TRUE(tutor && tutor->isVisible());
        EXPECT_EQ(tutor->x(), places::kTutorLeft[p]);
        for (QLabel* card : shownCards()) {
            if (!card->accessibleDescription().startsWith(QStringLiteral("Player %1").arg(p)))
                continue;
            EXPECT_FALSE(tutor->geometry().intersects(card->geometry()))
                << card->objectName().toStdString();
        }
        // What the picture draws covers none of the seat's amounts and labels
        // and none of its buttons, and lies on the table with its text.
        const QRegion drawn = tutor->mask().translated(tutor->pos());
        ASSERT_FALSE(drawn.isEmpty());
        EXPECT_TRUE(QRegion(places::kTableRect).contains(drawn.boundingRect()));
        std::vector<std::pair<std::string, QRect>> inSight = {
            {"bankroll", textRect(table()->lblTotal[p])},
            {"count", textRect(table()->lblCnt[p])},
            {"action buttons", table()->fmPlay->geometry()},
            {"winnings amount", label(QStringLiteral("lblCwon%1").arg(p))->geometry()},
        };
        for (int place = 1; place <= 4; ++place) {
            const int n = (p - 1) * 4 + place;
            inSight.emplace_back("chip amount " + std::to_string(place),
                                 label(QStringLiteral("lblCamt%1").arg(n))->geometry());
        }
        for (const auto& [what, rect] : inSight) EXPECT_FALSE(drawn.intersects(rect)) << what;
        auto* text = tutor->findChild<QLabel*>("lblTutor");
        const QRect textOnTable(text->mapTo(table(), QPoint(0, 0)), text->size());
        EXPECT_TRUE(places::kTableRect.contains(textOnTable));
        EXPECT_TRUE(drawn.contains(textOnTable.center()));
        view().hideTutor();
    }
}

TEST_F(TableLayout, EveryCornerIndexShowsInSplitAndLongHands) {
    // Three hands on every seat, shown from the left hand to the right and
    // each hand's cards from the top down, the reverse of how they stack.
    struct Case {
        const char* name;
        int cards;
    };
    for (const Case c : {Case{"split three ways, two cards each", 2},
                         Case{"split three ways, seven cards each", kHandPlaces}}) {
        SCOPED_TRACE(c.name);
        // A drill before the round raises its two pictures; they go back.
        view().showDrillCard(1, face(5, 0));
        view().showDrillCard(2, face(6, 1));
        view().clearTableDisplay();
        for (int p = 1; p <= kSeats; ++p)
            for (int h = kMaxHands; h >= 1; --h)
                for (int k = c.cards; k >= 1; --k) view().showPlayerCard(p, h, k, face(k, h));
        for (int k = 1; k <= kHandPlaces; ++k) view().showDealerCard(k, face(k, 3));
        // A split moves a card: it keeps its place in the stack.
        view().movePlayerCard(1, 1, 2, 2, 2);
        view().showPlayerCard(1, 1, 2, face(13, 0));

        const std::vector<QLabel*> cards = shownCards();
        ASSERT_EQ(cards.size(), size_t(kSeats * kMaxHands * c.cards + kHandPlaces));
        for (size_t i = 0; i < cards.size(); ++i) {
            const QRect index = kCardIndexRect.translated(cards[i]->pos());
            for (size_t j = i + 1; j < cards.size(); ++j)
                EXPECT_FALSE(cards[j]->geometry().intersects(index))
                    << cards[j]->objectName().toStdString() << " hides the index of "
                    << cards[i]->objectName().toStdString();
        }
    }
}

TEST_F(TableLayout, ThePointerStaysOnTheFeltOffTheRackAndOffTheIndices) {
    EXPECT_TRUE(places::kTableRect.contains(places::kChipRack));
    // The places the design gives, where they fit.
    struct Case {
        int seat, hand, cards;
        QPoint at;
    };
    for (const Case c : {Case{1, 1, 3, {534, 48}}, Case{2, 1, 7, {336, 28}},
                         Case{3, 2, 5, {95, 12}}, Case{1, 3, 2, {448, 66}},
                         // Too high for the felt or the rack: on the top card.
                         Case{1, 1, 7, {580, 36}}, Case{3, 3, 7, {96, 0}}}) {
        EXPECT_EQ(places::pointerAtCard(c.seat, c.hand, c.cards), c.at)
            << c.seat << "/" << c.hand << "/" << c.cards;
    }

    std::vector<QPoint> starts = {places::kPointerStart, places::kPointerHome};
    for (int p = 1; p <= kSeats; ++p) {
        starts.push_back(places::kPointerSeat[p]);
        for (int h = 1; h <= kMaxHands; ++h)
            for (int c = 1; c <= kMaxHandCards; ++c) {
                const QPoint at = places::pointerAtCard(p, h, c);
                starts.push_back(at);
                EXPECT_TRUE(places::pointerFits(at)) << p << "/" << h << "/" << c;
                // The finger never hides a corner index of the hand it shows.
                const QRect pointer(at, kPointerSize);
                for (int k = 1; k <= std::min(c, kHandPlaces); ++k)
                    EXPECT_FALSE(
                        pointer.intersects(kCardIndexRect.translated(places::playerCard(p, h, k))))
                        << p << "/" << h << "/" << c << " over card " << k;
            }
    }
    // Every slide, from anywhere the pointer can be to a seat or home.
    for (const QPoint from : starts)
        for (const QPoint to : {places::kPointerSeat[1], places::kPointerSeat[2],
                                places::kPointerSeat[3], places::kPointerHome})
            for (int step = 1; step <= kPointerSlideSteps; ++step)
                ASSERT_TRUE(places::pointerFits(places::pointerSlidePlace(from, to, step)))
                    << "from " << from.x() << "," << from.y() << " to " << to.x() << "," << to.y()
                    << " step " << step;

    // The window puts the pointer on those places.
    QWidget* pointer = table()->findChild<QWidget*>("imgHand");
    view().movePointerToCard(1, 1, 7);
    EXPECT_EQ(pointer->pos(), places::pointerAtCard(1, 1, 7));
}

TEST_F(TableLayout, NothingOnTheTableLiesUnderTheMenuBar) {
    // Everything at once, at its highest: every slot of every hand, the
    // dealer's every card, chips, labels, the peek device, the pile, the
    // shuffle message and the Wong-In button.
    for (int p = 1; p <= kSeats; ++p) {
        fillHands(p, kMaxHands, kMaxHandCards);
        for (int place = 1; place <= 4; ++place) view().placeChip(p, place, 65534);
        view().payWinnings(p, 65534);
        view().showBankroll(p, true, 1000.f);
        view().showCount(p, true, 3);
        view().showHandResult(p, 1, kMaxHandCards, "21 Win");
    }
    for (int k = 1; k <= kMaxHandCards; ++k) view().showDealerCard(k, kCardBackPicture);
    view().showDealerResult(kMaxHandCards, "21 BlackJack");
    view().showPeekDevice(true, 0);
    view().showDiscardPile(true);
    view().setDiscardPileWidth(100);
    view().showShuffleText("Washing Cards");
    view().showWongButton(2);

    const QRect bar = w.menuBar()->geometry();
    ASSERT_TRUE(w.menuBar()->isVisible());
    auto check = [&](QWidget* child) {
        const QRect onWindow(child->mapTo(&w, QPoint(0, 0)), child->size());
        EXPECT_GE(child->y(), 0) << describe(child);
        EXPECT_FALSE(onWindow.intersects(bar)) << describe(child);
    };
    int checked = 0;
    for (QObject* o : table()->children())
        if (auto* child = qobject_cast<QWidget*>(o); child && child->isVisible()) {
            check(child);
            ++checked;
        }
    EXPECT_GT(checked, kSeats * kMaxHands * kMaxHandCards);
    // The pointer at every card and seat, and the tutor at every seat.
    QWidget* pointer = table()->findChild<QWidget*>("imgHand");
    for (int p = 1; p <= kSeats; ++p) {
        for (int h = 1; h <= kMaxHands; ++h)
            for (int c = 1; c <= kMaxHandCards; ++c) {
                view().movePointerToCard(p, h, c);
                check(pointer);
            }
        view().showTutor(p, "You should HIT");
        check(table()->findChild<QWidget*>("transtutor"));
        view().hideTutor();
    }
}

TEST_F(TableLayout, TheDealersTotalKeepsOffTheLettering) {
    const QPainterPath lettering = tableLettering();
    // Where the label used to sit, the lettering is.
    ASSERT_TRUE(lettering.intersects(QRectF(340, 112, 80, 18)));
    QLabel* total = label(QStringLiteral("lblDhand"));
    for (int n = 1; n <= kMaxHandCards; ++n) {
        view().showDealerCard(n, face(n % 13 + 1, 1));
        for (const char* text : {"21 BlackJack", "26 Busted", "17 "}) {
            view().showDealerResult(n, text);
            const QRect r = total->geometry();
            EXPECT_FALSE(lettering.intersects(QRectF(r))) << n << " cards, " << text;
            EXPECT_TRUE(places::kTableRect.contains(r)) << n << " cards, " << text;
            for (int k = 1; k <= n; ++k)
                EXPECT_FALSE(r.intersects(kCardIndexRect.translated(places::dealerCard(k))))
                    << n << " cards: over the index of card " << k;
        }
    }
}

TEST_F(TableLayout, EveryAmountShowsWhole) {
    for (int amount : {1, 25, 100, 9999, 10000, 32767, 65534}) {
        SCOPED_TRACE(amount);
        view().placeChip(2, 1, amount);
        view().placeChip(2, kExtraChipPlace, amount);
        view().payWinnings(2, amount);
        for (const char* name : {"imgC5", "imgC8", "imgCwon2"}) {
            QLabel* chip = label(QString::fromLatin1(name));
            const QString amountName = QString::fromLatin1(name).startsWith("imgCwon")
                                           ? QStringLiteral("lblCwon2")
                                           : QString::fromLatin1(name).replace("imgC", "lblCamt");
            QLabel* l = label(amountName);
            ASSERT_TRUE(chip && l) << name;
            EXPECT_EQ(l->text(), QString::number(amount));
            EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->width() - 2) << name;
            EXPECT_GE(QFontInfo(l->font()).pixelSize(), 10) << name;
            // On the chip, across its middle.
            EXPECT_GE(l->x(), chip->x()) << name;
            EXPECT_LE(l->geometry().right(), chip->geometry().right()) << name;
            EXPECT_NEAR(l->geometry().center().x(), chip->geometry().center().x(), 1) << name;
        }
        // A surrender leaves half of it on the chip.
        view().takeHalfChip(2, 1, amount / 2);
        QLabel* half = label(QStringLiteral("lblCamt5"));
        EXPECT_EQ(half->text(), QString::number(amount / 2));
        EXPECT_LE(half->fontMetrics().horizontalAdvance(half->text()), half->width() - 2);
    }
    const std::pair<float, const char*> bankrolls[] = {{66534.5f, "$66,534.50"},
                                                       {-65534.5f, "-$65,534.50"},
                                                       {1000.f, "$1,000"},
                                                       {-4000.f, "-$4,000"}};
    for (const auto& [money, text] : bankrolls) {
        view().showBankroll(1, true, money);
        QLabel* l = table()->lblTotal[1];
        EXPECT_EQ(l->text(), text);
        EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->width()) << money;
    }
}

// The table's condensed cut not installed (a family name that is not): a
// five-digit amount is narrowed to fit its chip, none of it clipped.
TEST_F(TableLayout, FiveDigitAmountsFitTheirChipWithoutTheCondensedCut) {
    const QString installed = QStringLiteral("DejaVu Sans Condensed");
    const QString missing = QStringLiteral("Korvo Missing Condensed");
    ASSERT_FALSE(QFontDatabase::hasFamily(missing));
    struct Restore {
        QString family;
        ~Restore() { setChipCondensedFamily(family); }
    } restore{installed};
    const QString shots = qEnvironmentVariable("KORVO_SHOTS_OUT");
    for (const QString& family : {installed, missing}) {
        setChipCondensedFamily(family);
        for (int amount : {10000, 32767, 65534, 99999}) {
            SCOPED_TRACE(family.toStdString() + " " + std::to_string(amount));
            const QString text = QString::number(amount);
            const QFont f = chipAmountFont(text);
            EXPECT_LE(QFontMetrics(f).horizontalAdvance(text), chipAmountRoom());
            EXPECT_GE(QFontInfo(f).pixelSize(), 10);
            // A missing cut falls back on the table's own sans.
            if (family == missing) {
                EXPECT_EQ(QFontInfo(f).family(), "DejaVu Sans");
            }

            view().placeChip(2, 1, amount);
            QLabel* chip = label(QStringLiteral("imgC5"));
            QLabel* l = label(QStringLiteral("lblCamt5"));
            ASSERT_TRUE(chip && l);
            EXPECT_EQ(l->text(), text);
            EXPECT_LE(l->geometry().right(), chip->geometry().right());
            EXPECT_GE(l->x(), chip->x());
            // The digits' ink stays inside the label: nothing dark in its
            // last column, where a clipped digit would be cut.
            const QImage shot = l->grab().toImage();
            int inkLeft = shot.width(), inkRight = -1;
            for (int y = 0; y < shot.height(); ++y)
                for (int x = 0; x < shot.width(); ++x)
                    if (qGray(shot.pixel(x, y)) < 100) {
                        inkLeft = std::min(inkLeft, x);
                        inkRight = std::max(inkRight, x);
                    }
            EXPECT_LT(inkRight, shot.width() - 1);
            EXPECT_GT(inkRight - inkLeft, 20) << "five digits drawn";
            if (!shots.isEmpty() && amount == 65534) {
                const QRect around = chip->geometry().adjusted(-6, -6, 6, 6);
                const QString name = family == missing ? "chip_no_condensed" : "chip_condensed";
                table()
                    ->grab(around)
                    .scaled(around.size() * 6)
                    .save(QDir(shots).filePath(name + QStringLiteral(".png")));
            }
        }
    }
}

TEST_F(TableLayout, EveryControlAndCardHasAName) {
    // Cards face up and down on the table say what they are.
    view().showPlayerCard(1, 1, 1, face(9, 2));
    view().showPlayerCard(1, 1, 2, kCardBackPicture);
    view().showDealerCard(1, face(1, 3));
    view().showDealerCard(2, kCardBackPicture);
    EXPECT_EQ(nameOf(label(QStringLiteral("imgP1%1").arg(defaultPlayerCardImage(1, 1, 1)))),
              QStringLiteral("nine of hearts"));
    EXPECT_EQ(nameOf(label(QStringLiteral("imgP1%1").arg(defaultPlayerCardImage(2, 1, 1)))),
              QStringLiteral("face down"));
    EXPECT_EQ(nameOf(label(QStringLiteral("imgD11"))), QStringLiteral("ace of spades"));
    EXPECT_EQ(nameOf(label(QStringLiteral("imgD12"))), QStringLiteral("face down"));
    EXPECT_EQ(pictureName(101), QStringLiteral("ace of clubs"));
    EXPECT_EQ(pictureName(152), QStringLiteral("king of spades"));
    EXPECT_EQ(pictureName(99), QString());

    // Everything a round shows, and every dialog of the table.
    view().placeChip(1, 1, 25);
    view().payWinnings(1, 25);
    view().showBankroll(1, true, 975.f);
    view().showCount(1, true, 2);
    view().showPeekDevice(true, 0);
    view().setPeekLight(PeekLight::Green);
    view().showDiscardPile(true);
    view().showWongButton(3);
    ActionButtons buttons;
    buttons.hit = buttons.stand = true;
    view().showActionFrame(1, buttons);
    view().movePointerToCard(1, 1, 2);
    BetDialogState bet;
    bet.visible = true;
    bet.seat = 1;
    bet.caption = "Player 1 Bet";
    bet.unit = 25;
    bet.wager = "25";
    w.showBetDialog(bet);
    w.askInsurance(1, "Player 1");
    FrmSplash splash;
    splash.show();
    FrmSave save(state, w.engine().table(), &w);
    save.show();

    // Every visible widget on the table has a name a screen reader can say.
    int named = 0;
    for (QWidget* child : table()->findChildren<QWidget*>())
        if (child->isVisible()) {
            EXPECT_FALSE(nameOf(child).isEmpty()) << describe(child);
            ++named;
        }
    EXPECT_GE(named, 20);
    // And so has every control of the windows.
    const std::vector<QWidget*> windows = {&w, w.betDialog(), w.insuranceDialog(), &splash, &save};
    int controls = 0;
    for (QWidget* window : windows) {
        ASSERT_TRUE(window);
        for (QWidget* c : window->findChildren<QWidget*>()) {
            const bool control = qobject_cast<QAbstractButton*>(c) || qobject_cast<QComboBox*>(c) ||
                                 qobject_cast<QLineEdit*>(c) ||
                                 qobject_cast<QAbstractSpinBox*>(c) ||
                                 qobject_cast<QAbstractSlider*>(c);
            if (!control || !c->isVisible()) continue;
            EXPECT_FALSE(nameOf(c).isEmpty()) << describe(c);
            ++controls;
        }
    }
    EXPECT_GE(controls, 6 + 1 + 15 + 2 + 1 + 4);
    for (QAction* menu : w.menuBar()->actions()) EXPECT_FALSE(menu->text().isEmpty());
    // The advice buttons keep their tooltips and say them as descriptions.
    for (QPushButton* rec : {table()->cmdRec, w.betDialog()->cmdRec}) {
        EXPECT_FALSE(rec->toolTip().isEmpty());
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(rec);
        ASSERT_TRUE(a);
        EXPECT_FALSE(a->text(QAccessible::Description).isEmpty());
    }
    w.closeInsuranceDialog();
    w.closeBetDialog();

    // The drill windows too.
    for (const char* menu : {"mnuDrill", "mnuPdrill"}) {
        w.findChild<QAction*>(menu)->trigger();
        QWidget* window = std::string(menu) == "mnuDrill" ? static_cast<QWidget*>(w.countingDrill())
                                                          : static_cast<QWidget*>(w.playingDrill());
        ASSERT_TRUE(window && window->isVisible()) << menu;
        int drillControls = 0;
        for (QWidget* c : window->findChildren<QWidget*>())
            if (qobject_cast<QAbstractButton*>(c) && c->isVisible()) {
                EXPECT_FALSE(nameOf(c).isEmpty()) << describe(c);
                EXPECT_NE(nameOf(c), QStringLiteral("?")) << describe(c);
                ++drillControls;
            }
        EXPECT_GE(drillControls, 1) << menu;
        window->close();
    }
}
