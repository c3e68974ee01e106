/*
 * Builds and runs the modal strategy editor: three tabs for a seat's count, play and bets, over
 * one row of seat and command buttons. The widgets hold only what is typed or selected; editor_
 * holds the state behind them and turns down bad input. Text boxes travel as one SeatBoxes, out
 * through boxes() and strategyMemSave(), back through strategyInit(), while the grid is redrawn
 * from editor_ by showPstrategy() and refreshGrid(). Most radio buttons tell editor_ at the click.
 * Code that changes editor_ must call the matching show method afterwards, since nothing here
 * refreshes by itself.
 */
#include "ui/strategy/frmstrategy.h"

#include <QApplication>
#include <QBrush>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QColor>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <map>

#include "core/forms/indexform.h"
#include "ui/common/dialogkit.h"
#include "ui/common/filedialogs.h"
#include "ui/common/help.h"
#include "ui/common/movechart.h"
#include "ui/common/msgbox.h"
#include "ui/common/screenfit.h"
#include "ui/strategy/frmdeviation.h"
#include "ui/strategy/frmindices.h"

namespace korvo {

namespace {

// At 96 dots an inch a pixel is 15 twips, so 750 / 15 = 50. The column of row labels is given this
// width too, which the fixed size of the grid counts on.
constexpr int kGridColumnWidth = 50;  // 750 twips
constexpr int kGridRowHeight = 20;
// Rows that fit in the fixed height of the grid, 16 * 20 = 320 pixels without header and frame;
// rows beyond these are reached with the scroll bar.
constexpr int kGridRowsShown = 16;
const QColor kOptimizedColour(255, 236, 140);

// The strategy's number boxes: up to seven characters, centred.
QLineEdit* strategyBox(QWidget* parent, const QString& name) {
    auto* box = numberBox(parent, name, 7, 48);
    box->setAlignment(Qt::AlignCenter);
    return box;
}

QFont headFont(const QFont& base) {
    QFont f = base;
    f.setPointSize(10);
    f.setBold(true);
    return f;
}

// The playing grid. A view that gains the focus by the keyboard, or because
// the control that had it was hidden with its tab, makes its first cell
// current by itself; here a cell becomes current only when the player
// chooses one, so that Deviate names the cell the player meant.
class PlayGrid : public QTableWidget {
public:
    using QTableWidget::QTableWidget;

protected:
    // Whether a cell was current has to be read before the base class runs, since that call is
    // what may set one. A cell chosen earlier therefore stays current when the focus comes back,
    // and only one the view picked for itself is cleared. Clearing emits currentChanged with an
    // invalid index, so the editor goes back to "no cell" as well.
    void focusInEvent(QFocusEvent* e) override {
        const bool hadCurrent = currentIndex().isValid();
        QTableWidget::focusInEvent(e);
        if (!hadCurrent && currentIndex().isValid()) selectionModel()->clearCurrentIndex();
    }
};

const char* const kStrategyFileTitle = "Strategy File";
const char* const kStrategyFilter = "Strategy (*.stg)";

}  // namespace

// The order matters: the tabs create the widgets, formatGrid() and editor_.open() prepare what the
// first display reads, and the size is measured on filled tabs. Most handlers are connected last,
// so that the first filling does not reach them.
FrmStrategy::FrmStrategy(AppState& state, QString shipped, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      state_(state),
      shipped_(std::move(shipped)),
      editor_(state.gs, state.sm, state.editorSeat) {
    setObjectName(QStringLiteral("frmStrategy"));
    fitToScreenOnShow(this);
    setModal(true);

    tabStrategy = named(new QTabWidget(this), QStringLiteral("tabStrategy"));
    tabStrategy->addTab(countingTab(), QStringLiteral("Counting Strategy"));
    tabStrategy->addTab(playingTab(), QStringLiteral("Playing Strategy"));
    tabStrategy->addTab(bettingTab(), QStringLiteral("Betting Strategy"));

    auto* player = new QGroupBox(QStringLiteral("Player"), this);
    players_ = new QButtonGroup(this);
    auto* pl = new QHBoxLayout(player);
    // The button ids are the seat numbers, from 1 and not 0, so idClicked hands seatChosen() a
    // seat it can use directly. The ampersand makes Alt with the digit choose the seat.
    for (int p = 1; p <= kSeats; ++p) {
        optPlayer[p] =
            named(new QRadioButton(QStringLiteral("&%1").arg(p), player), indexed("optPlayer", p));
        optPlayer[p]->setAccessibleName(QStringLiteral("Player %1").arg(p));
        players_->addButton(optPlayer[p], p);
        pl->addWidget(optPlayer[p]);
    }
    auto button = [this](const char* name, const char* text) {
        auto* b =
            named(new QPushButton(QString::fromLatin1(text), this), QString::fromLatin1(name));
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a text
        // box would then press one of them, for example Save.
        b->setAutoDefault(false);
        return b;
    };
    cmdSave = button("cmdSave", "&Save");
    cmdExit = button("cmdExit", "E&xit");
    cmdLoad = button("cmdLoad", "&Load");
    cmdOptimize = button("cmdOptimize", "&Optimize");
    cmdHelp = button("cmdHelp", "?");
    cmdHelp->setAccessibleName(QStringLiteral("Help"));
    cmdHelp->setFixedWidth(28);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(player);
    bottom->addStretch();
    for (auto* b : {cmdSave, cmdExit, cmdLoad, cmdOptimize, cmdHelp}) bottom->addWidget(b);

    // The tabs scroll where the screen is too small for them; the buttons
    // below stay in sight.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scrollingBody(tabStrategy, this), 1);
    layout->addLayout(bottom);

    // Must come after playingTab(), which makes grdPlay, and before showPstrategy(), which writes
    // into the cell items created here without checking that they exist.
    formatGrid();
    editor_.open();
    // setChecked does not emit clicked, so choosing the button draws nothing; the call after it
    // does. The same holds wherever this class checks a radio button from code.
    optPsys[0]->setChecked(true);
    showPstrategy();
    strategyInit();
    // Its whole size where there is room; the screen fitting shrinks it,
    // down to what keeps the buttons in sight, where there is not.
    // Each tab is laid out only once it shows: the whole size is the
    // window's with the largest of the three.
    const QSize base = sizeHint();
    // The size hint of the window includes only the tab now showing, so the difference to the
    // largest tab is added. With a window of 600 x 500, a tab hint of 560 x 400 and a largest of
    // 700 x 420, the whole is 740 x 520.
    const QSize shown = tabStrategy->sizeHint();
    QSize largest = shown;
    const int first = tabStrategy->currentIndex();
    for (int tab = 0; tab < tabStrategy->count(); ++tab) {
        tabStrategy->setCurrentIndex(tab);
        largest = largest.expandedTo(tabStrategy->sizeHint());
    }
    // Measuring has switched through the tabs, so the one that was showing is put back before the
    // window appears.
    tabStrategy->setCurrentIndex(first);
    const QSize whole = base + (largest - shown);
    // There is nothing to gain beyond the size where each tab fits, so the window may shrink but
    // not grow past it.
    setMaximumSize(whole);
    resize(whole);

    // idClicked and clicked come from the user's action and not from setChecked. strategyInit()
    // can therefore set these buttons from the editor without the change being sent back to it.
    connect(players_, &QButtonGroup::idClicked, this, &FrmStrategy::seatChosen);
    connect(optPsys[0], &QRadioButton::clicked, this, [this] { viewChosen(EditorView::Basic); });
    connect(optPsys[1], &QRadioButton::clicked, this, [this] { viewChosen(EditorView::Custom); });
    connect(optPstrat[0], &QRadioButton::clicked, this,
            [this] { editor_.choosePlayStrategy(false); });
    connect(optPstrat[1], &QRadioButton::clicked, this,
            [this] { editor_.choosePlayStrategy(true); });
    // The bet choice goes to the editor at once, as the play choice does. The insurance buttons
    // have no such handler: their state is read by boxes() when the seat is stored.
    connect(optBet[0], &QRadioButton::clicked, this, [this] { editor_.chooseBet(0); });
    connect(optBet[1], &QRadioButton::clicked, this, [this] { editor_.chooseBet(1); });
    connect(optStand, &QPushButton::clicked, this, [this] { moveButton(Move::Stand); });
    connect(optHit, &QPushButton::clicked, this, [this] { moveButton(Move::Hit); });
    connect(optDouble, &QPushButton::clicked, this, [this] { moveButton(Move::Double); });
    connect(optSplit, &QPushButton::clicked, this, [this] { moveButton(Move::Split); });
    connect(optSurr, &QPushButton::clicked, this, [this] { moveButton(Move::Surrender); });
    connect(cmdDeviate, &QPushButton::clicked, this, &FrmStrategy::deviate);
    connect(cmdIndices, &QPushButton::clicked, this, &FrmStrategy::generateIndices);
    connect(cmdLoad, &QPushButton::clicked, this, &FrmStrategy::load);
    connect(cmdSave, &QPushButton::clicked, this, &FrmStrategy::save);
    connect(cmdOptimize, &QPushButton::clicked, this, &FrmStrategy::optimize);
    connect(cmdExit, &QPushButton::clicked, this, &FrmStrategy::exitEditor);
    connect(cmdHelp, &QPushButton::clicked, this,
            [this] { showHelp(QStringLiteral("strategy"), this); });
    // The model counts cells from 0 and the editor from 1, with 0, 0 for no cell at all. A click
    // on model row 4, column 2 is passed on as 5, 3.
    connect(grdPlay->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                editor_.setCurrentCell(current.isValid() ? current.row() + 1 : 0,
                                       current.isValid() ? current.column() + 1 : 0);
            });
    // The selected block is tracked apart from the current cell: Deviate works on the current
    // cell, while Generate Indices is given the block.
    connect(grdPlay, &QTableWidget::itemSelectionChanged, this, &FrmStrategy::selectionChanged);
    txtIRC->installEventFilter(this);
    installDialogKeys(this, QStringLiteral("strategy"));
}

// ---- The three tabs -------------------------------------------------------------

QWidget* FrmStrategy::countingTab() {
    // The page has no parent here; addTab() in the constructor gives it one, and with it an owner.
    auto* tab = new QWidget;
    txtCstrategy = named(new QLineEdit(tab), QStringLiteral("txtCstrategy"));
    auto* name = new QHBoxLayout;
    name->addWidget(new QLabel(QStringLiteral("Counting Strategy Name"), tab));
    txtCstrategy->setAccessibleName(QStringLiteral("Counting Strategy Name"));
    name->addWidget(txtCstrategy, 1);

    auto* cards = new QGroupBox(tab);
    auto* g = new QGridLayout(cards);
    g->addWidget(new QLabel(QStringLiteral("Card"), cards), 0, 0);
    g->addWidget(new QLabel(QStringLiteral("Count Value"), cards), 1, 0);
    // The order fixes what each index means: Text1[0] is the value of the 2, Text1[8] of the 10
    // and Text1[9] of the ace. boxes() and strategyInit() copy by the same index into countValue,
    // so a change of order here would move values to other cards.
    const char* const labels[10] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "Ace"};
    for (int i = 0; i < 10; ++i) {
        auto* card = new QLabel(QString::fromLatin1(labels[i]), cards);
        card->setAlignment(Qt::AlignCenter);
        card->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));
        Text1[i] = strategyBox(cards, indexed("Text1", i));
        Text1[i]->setAccessibleName(QStringLiteral("Count Value of %1").arg(labels[i]));
        g->addWidget(card, 0, i + 1);
        g->addWidget(Text1[i], 1, i + 1);
    }

    txtIRC = strategyBox(tab, QStringLiteral("txtIRC"));
    lblShoeEnd = named(new QLabel(tab), QStringLiteral("lblShoeEnd"));
    lblShoeEnd->setToolTip(
        QStringLiteral("An unbalanced count gains or loses the same with every deck, so where it "
                       "starts fits the number of decks in the house rules."));
    auto* irc = new QHBoxLayout;
    auto* ircLabel = new QLabel(QStringLiteral("I&nitial Running Count"), tab);
    // The buddy makes Alt+N in the label put the cursor into the box.
    ircLabel->setBuddy(txtIRC);
    txtIRC->setAccessibleName(QStringLiteral("Initial Running Count"));
    irc->addWidget(ircLabel);
    irc->addWidget(txtIRC);
    irc->addSpacing(12);
    irc->addWidget(lblShoeEnd);
    irc->addStretch();
    for (QLineEdit* box : Text1)
        connect(box, &QLineEdit::textChanged, this, &FrmStrategy::showShoeEnd);
    // textChanged also fires for setText, so showShoeEnd() runs while strategyInit() is still
    // filling the boxes, with some of them new and some old. Its own call at the end of
    // strategyInit() leaves the right text.
    connect(txtIRC, &QLineEdit::textChanged, this, &FrmStrategy::showShoeEnd);

    auto* layout = new QVBoxLayout(tab);
    layout->addLayout(name);
    layout->addWidget(cards);
    layout->addLayout(irc);
    layout->addStretch();
    return tab;
}

// Builds the grid with its labels on the left and the buttons that act on it on the right. The
// cells are not made here but in formatGrid().
QWidget* FrmStrategy::playingTab() {
    auto* tab = new QWidget;
    grdPlay = named(new PlayGrid(tab), QStringLiteral("grdPlay"));
    auto* dealer = new QLabel(QStringLiteral("DEALER UP CARD"), tab);
    dealer->setAlignment(Qt::AlignCenter);
    dealer->setFont(headFont(font()));
    // "P L A Y E R  H A N D", one letter a line beside the grid.
    auto* playerHand = new QLabel(QStringLiteral("P\nL\nA\nY\nE\nR\n\nH\nA\nN\nD"), tab);
    playerHand->setAlignment(Qt::AlignCenter);
    playerHand->setFont(headFont(font()));

    lblPstrat = named(new QLabel(tab), QStringLiteral("lblPstrat"));
    auto* pstrat = new QButtonGroup(tab);
    optPstrat[0] =
        named(new QRadioButton(QStringLiteral("Basic"), tab), QStringLiteral("optPstrat0"));
    optPstrat[1] =
        named(new QRadioButton(QStringLiteral("Custom"), tab), QStringLiteral("optPstrat1"));
    pstrat->addButton(optPstrat[0], 0);
    pstrat->addButton(optPstrat[1], 1);
    // Two pairs of "Basic" and "Custom" on this tab: these say what the seat
    // plays, the pair in "Playing System" what the grid shows.
    auto* plays = new QLabel(QStringLiteral("plays:"), tab);
    plays->setObjectName(QStringLiteral("lblPstratPlays"));
    optPstrat[0]->setToolTip(QStringLiteral("The seat plays the basic table only"));
    optPstrat[1]->setToolTip(
        QStringLiteral("The seat plays the basic table with the deviations of the Custom table"));
    auto* under = new QHBoxLayout;
    under->addWidget(lblPstrat);
    under->addSpacing(6);
    under->addWidget(plays);
    under->addWidget(optPstrat[0]);
    under->addWidget(optPstrat[1]);
    under->addStretch();
    lblOptimized = named(new QLabel(tab), QStringLiteral("lblOptimized"));
    // Keeps one line of height while the label is empty. Otherwise the text shown after Optimize
    // would need room that the window size, measured in the constructor, did not count.
    lblOptimized->setMinimumHeight(lblOptimized->fontMetrics().height());

    auto* grid = new QGridLayout;
    grid->addWidget(dealer, 0, 1);
    grid->addWidget(playerHand, 1, 0);
    grid->addWidget(grdPlay, 1, 1);
    grid->addLayout(under, 2, 1);
    grid->addWidget(lblOptimized, 3, 1);
    grid->addWidget(moveLegend(tab), 4, 0, 1, 2);

    auto* system = new QGroupBox(QStringLiteral("Playing System"), tab);
    auto* psys = new QButtonGroup(system);
    optPsys[0] =
        named(new QRadioButton(QStringLiteral("Basic"), system), QStringLiteral("optPsys0"));
    optPsys[1] =
        named(new QRadioButton(QStringLiteral("Custom"), system), QStringLiteral("optPsys1"));
    psys->addButton(optPsys[0], 0);
    psys->addButton(optPsys[1], 1);
    optPsys[0]->setToolTip(QStringLiteral("The grid shows and edits the basic table"));
    optPsys[1]->setToolTip(QStringLiteral("The grid shows and edits the deviations"));
    auto* shows = new QLabel(QStringLiteral("The grid shows:"), system);
    shows->setObjectName(QStringLiteral("lblPsysShows"));
    auto* sl = new QVBoxLayout(system);
    sl->addWidget(shows);
    sl->addWidget(optPsys[0]);
    sl->addWidget(optPsys[1]);

    frmPlay = named(new QGroupBox(QStringLiteral("Playing Move"), tab), QStringLiteral("frmPlay"));
    // The move buttons are children of frmPlay, so enabling or disabling that box in
    // showPstrategy() does the same to all five. The box must exist before this is called.
    auto move = [this](const char* name, const char* text) {
        auto* b =
            named(new QPushButton(QString::fromLatin1(text), frmPlay), QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    optStand = move("optStand", "S&tand");
    optHit = move("optHit", "&Hit");
    optDouble = move("optDouble", "&Double");
    optSplit = move("optSplit", "S&plit");
    optSurr = move("optSurr", "Su&rrender");
    auto* ml = new QVBoxLayout(frmPlay);
    for (auto* b : {optStand, optHit, optDouble, optSplit, optSurr}) ml->addWidget(b);

    cmdDeviate =
        named(new QPushButton(QStringLiteral("De&viate"), tab), QStringLiteral("cmdDeviate"));
    cmdDeviate->setAutoDefault(false);
    cmdDeviate->setStyleSheet(
        QStringLiteral("QPushButton { background-color: #c01010; color: white; font-weight: bold;"
                       " padding: 5px 12px; border: 1px solid #600000; border-radius: 3px; }"
                       "QPushButton:pressed { background-color: #900000; }"));

    cmdIndices = named(new QPushButton(QStringLiteral("&Generate Indices\u2026"), tab),
                       QStringLiteral("cmdIndices"));
    cmdIndices->setAutoDefault(false);
    cmdIndices->setToolTip(
        QStringLiteral("Finds the deviations and the insurance index for a seat's own count"));

    auto* side = new QVBoxLayout;
    // Leaves the height of the dealer heading free, so that the column of buttons starts level
    // with the grid and not with the heading above it.
    side->addSpacing(dealer->sizeHint().height());
    side->addWidget(system);
    side->addWidget(frmPlay);
    side->addSpacing(8);
    side->addWidget(cmdDeviate);
    side->addSpacing(8);
    side->addWidget(cmdIndices);
    side->addStretch();

    auto* layout = new QHBoxLayout(tab);
    layout->addLayout(grid);
    layout->addSpacing(8);
    layout->addLayout(side);
    return tab;
}

QWidget* FrmStrategy::bettingTab() {
    auto* tab = new QWidget;
    txtBstrategy = named(new QLineEdit(tab), QStringLiteral("txtBstrategy"));
    auto* name = new QHBoxLayout;
    name->addWidget(new QLabel(QStringLiteral("Betting Strategy Name"), tab));
    txtBstrategy->setAccessibleName(QStringLiteral("Betting Strategy Name"));
    name->addWidget(txtBstrategy, 1);

    auto* bet = new QGroupBox(QStringLiteral("Bet Strategy"), tab);
    auto* betGroup = new QButtonGroup(bet);
    // The array index is the value given to chooseBet(), 0 for flat and 1 for count, although the
    // count bet is placed first on the tab.
    optBet[1] =
        named(new QRadioButton(QStringLiteral("Count bet"), bet), QStringLiteral("optBet1"));
    optBet[0] = named(new QRadioButton(QStringLiteral("Flat bet"), bet), QStringLiteral("optBet0"));
    betGroup->addButton(optBet[1], 1);
    betGroup->addButton(optBet[0], 0);
    auto* bl = new QVBoxLayout(bet);
    bl->addWidget(optBet[1]);
    bl->addWidget(optBet[0]);

    auto* ins = new QGroupBox(QStringLiteral("Insurance Strategy"), tab);
    auto* insGroup = new QButtonGroup(ins);
    optIns[0] =
        named(new QRadioButton(QStringLiteral("Never Insure"), ins), QStringLiteral("optIns0"));
    optIns[1] = named(new QRadioButton(QStringLiteral("Insure when Count >="), ins),
                      QStringLiteral("optIns1"));
    insGroup->addButton(optIns[0], 0);
    insGroup->addButton(optIns[1], 1);
    txtIns = strategyBox(ins, QStringLiteral("txtIns"));
    txtIns->setAccessibleName(QStringLiteral("Insure when Count >="));
    auto* il = new QGridLayout(ins);
    il->addWidget(optIns[0], 0, 0);
    il->addWidget(optIns[1], 1, 0);
    il->addWidget(txtIns, 1, 1);

    auto* rows = new QGroupBox(tab);
    auto* rl = new QGridLayout(rows);
    rl->addWidget(new QLabel(QStringLiteral("Count"), rows), 0, 1, Qt::AlignCenter);
    rl->addWidget(new QLabel(QStringLiteral("Units"), rows), 0, 2, Qt::AlignCenter);
    // Row 0 of the layout holds the headings, so array row i stands in layout row i + 1. The last
    // row is marked ">=" and those before it "<=": it covers the counts from its limit upward.
    for (int i = 0; i < kBetRows; ++i) {
        rl->addWidget(
            new QLabel(i < kBetRows - 1 ? QStringLiteral("<=") : QStringLiteral(">="), rows), i + 1,
            0);
        txtCount[i] = strategyBox(rows, indexed("txtCount", i));
        txtUnit[i] = strategyBox(rows, indexed("txtUnit", i));
        txtCount[i]->setAccessibleName(QStringLiteral("Bet row %1: count").arg(i + 1));
        txtUnit[i]->setAccessibleName(QStringLiteral("Bet row %1: units").arg(i + 1));
        rl->addWidget(txtCount[i], i + 1, 1);
        rl->addWidget(txtUnit[i], i + 1, 2);
    }
    rl->setVerticalSpacing(2);
    rl->setColumnMinimumWidth(0, 24);
    // An empty row below the last one takes up any spare height, which keeps the bet rows close
    // together instead of spread over the box.
    rl->setRowStretch(kBetRows + 1, 1);

    auto* left = new QVBoxLayout;
    left->addWidget(bet);
    left->addWidget(ins);
    left->addStretch();
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addSpacing(12);
    columns->addWidget(rows, 0, Qt::AlignTop | Qt::AlignLeft);
    columns->addStretch();
    auto* layout = new QVBoxLayout(tab);
    layout->addLayout(name);
    layout->addLayout(columns);
    return tab;
}

// Sets up everything about the grid that does not change with the strategy. Two numberings meet
// here: the loops count grid cells from 1, tableRowOfGrid() and tableColOfGrid() turn those into
// table positions for the labels, and the widget itself takes r - 1 and c - 1.
void FrmStrategy::formatGrid() {
    grdPlay->setRowCount(kGridRows);
    grdPlay->setColumnCount(kGridCols);
    const QFont head = headFont(grdPlay->font());
    for (int c = 1; c <= kGridCols; ++c) {
        auto* item = new QTableWidgetItem(QString::fromStdString(columnLabel(tableColOfGrid(c))));
        item->setFont(head);
        item->setForeground(Qt::blue);
        grdPlay->setHorizontalHeaderItem(c - 1, item);
    }
    for (int r = 1; r <= kGridRows; ++r) {
        auto* item = new QTableWidgetItem(QString::fromStdString(rowLabel(tableRowOfGrid(r))));
        item->setFont(head);
        item->setTextAlignment(Qt::AlignCenter);
        grdPlay->setVerticalHeaderItem(r - 1, item);
        for (int c = 1; c <= kGridCols; ++c) {
            auto* cell = new QTableWidgetItem;
            cell->setTextAlignment(Qt::AlignCenter);
            // Without the editable flag a cell cannot be typed into; its text changes only through
            // the move buttons, Deviate and the commands that redraw the grid.
            cell->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            grdPlay->setItem(r - 1, c - 1, cell);
        }
    }
    QHeaderView* top = grdPlay->horizontalHeader();
    top->setSectionResizeMode(QHeaderView::Fixed);
    top->setDefaultSectionSize(kGridColumnWidth);
    top->setHighlightSections(false);
    QHeaderView* side = grdPlay->verticalHeader();
    side->setSectionResizeMode(QHeaderView::Fixed);
    // The header otherwise takes its minimum from the font, which may be more than 20 pixels.
    // Setting it first lets the row height below hold, and the fixed height of the grid relies on
    // that.
    side->setMinimumSectionSize(kGridRowHeight);
    side->setDefaultSectionSize(kGridRowHeight);
    side->setFixedWidth(kGridColumnWidth);
    side->setHighlightSections(false);
    // The view does not take ownership of a delegate, so the grid is made its parent to have it
    // deleted along with it.
    grdPlay->setItemDelegate(new MoveCellDelegate(grdPlay));
    grdPlay->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The arrow keys move inside the grid; Tab and Shift+Tab leave it.
    grdPlay->setTabKeyNavigation(false);
    // One unbroken block is what the editor can hold, since select() takes just two corners.
    grdPlay->setSelectionMode(QAbstractItemView::ContiguousSelection);
    grdPlay->setSelectionBehavior(QAbstractItemView::SelectItems);
    grdPlay->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The bar is always there because its width is part of the fixed size below; no sideways bar
    // is needed, as the width has room for every column.
    grdPlay->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    const int frame = 2 * grdPlay->frameWidth();
    // The extra column in the width is the header with the row labels. The height is the top
    // header, 16 rows of 20 pixels and the frame on both sides.
    grdPlay->setFixedSize(kGridColumnWidth * (kGridCols + 1) +
                              grdPlay->verticalScrollBar()->sizeHint().width() + frame,
                          top->sizeHint().height() + kGridRowHeight * kGridRowsShown + frame);
}

// ---- The seat's boxes ---------------------------------------------------------------

SeatBoxes FrmStrategy::boxes() const {
    // Collects the texts just as typed, with no check; storeBoxes() and chooseSeat() decide
    // whether they are accepted. The play and bet choices are not in it, because the editor
    // already has them from the click.
    SeatBoxes b;
    b.countName = txtCstrategy->text().toStdString();
    for (int i = 0; i < 10; ++i) b.countValue[i] = Text1[i]->text().toStdString();
    b.initialRunningCount = txtIRC->text().toStdString();
    b.betName = txtBstrategy->text().toStdString();
    b.insure = optIns[1]->isChecked();
    b.insureAt = txtIns->text().toStdString();
    for (int i = 0; i < kBetRows; ++i) {
        b.countLimit[i] = txtCount[i]->text().toStdString();
        b.units[i] = txtUnit[i]->text().toStdString();
    }
    return b;
}

// Shows the editor's seat in the caption, the boxes and the radio buttons, overwriting whatever
// was typed. Typed text that must be kept has to be stored before this is called. The grid is left
// to showPstrategy().
void FrmStrategy::strategyInit() {
    setWindowTitle(QString::fromStdString(editor_.caption()));
    optPlayer[editor_.seat()]->setChecked(true);
    lblPstrat->setText(QString::fromStdString(editor_.playLabel()));
    const SeatBoxes& b = editor_.shownBoxes();
    txtCstrategy->setText(QString::fromStdString(b.countName));
    for (int i = 0; i < 10; ++i) Text1[i]->setText(QString::fromStdString(b.countValue[i]));
    txtIRC->setText(QString::fromStdString(b.initialRunningCount));
    txtBstrategy->setText(QString::fromStdString(b.betName));
    txtIns->setText(QString::fromStdString(b.insureAt));
    for (int i = 0; i < kBetRows; ++i) {
        txtCount[i]->setText(QString::fromStdString(b.countLimit[i]));
        txtUnit[i]->setText(QString::fromStdString(b.units[i]));
    }
    // Any value but 0 shows as Custom here, while for the bet just the value 1 shows as a count
    // bet and everything else as flat.
    optPstrat[editor_.customPlay() != 0 ? 1 : 0]->setChecked(true);
    optBet[editor_.countBet() == 1 ? 1 : 0]->setChecked(true);
    optIns[b.insure ? 1 : 0]->setChecked(true);
    // Needed even though the boxes report their changes: a box given the text it already has emits
    // nothing, so a seat with the same count would leave the label as it was.
    showShoeEnd();
}

void FrmStrategy::showShoeEnd() {
    if (!txtIRC || !lblShoeEnd) return;
    // A scratch set with only the count values and the starting count, so the label follows each
    // key typed while nothing is stored in the editor.
    SeatBoxes typed;
    for (int i = 0; i < 10; ++i) typed.countValue[i] = Text1[i]->text().toStdString();
    typed.initialRunningCount = txtIRC->text().toStdString();
    lblShoeEnd->setText(QString::fromStdString(editor_.fullShoeText(typed)));
}

// Stores the boxes of the seat shown. On false the reason has already been shown and the boxes
// still hold the typed text, so callers just return: Save writes no file, Exit leaves the dialog
// open and Generate Indices does not start.
bool FrmStrategy::strategyMemSave() {
    if (const auto refused = editor_.storeBoxes(boxes())) {
        showRefused(this, *refused, QStringLiteral("Strategy"));
        return false;
    }
    showCountChangeNote();
    return true;
}

// Called after a successful store, once the editor has seen the new count. An empty note means
// there is nothing to tell the player.
void FrmStrategy::showCountChangeNote() {
    const std::string note = editor_.takeCountChangeNote();
    if (!note.empty())
        msgbox::show(this, QMessageBox::Information, QStringLiteral("Strategy"),
                     QString::fromStdString(note));
}

// Leaves the old seat by storing its boxes, then shows the new one. The boxes passed on still
// belong to the old seat, since strategyInit() has not run yet.
void FrmStrategy::seatChosen(int seat) {
    // A click on the seat already showing must not refill the boxes, or text typed but not yet
    // stored would be lost.
    if (seat == editor_.seat()) return;
    if (const auto refused = editor_.chooseSeat(seat, boxes())) {
        // The click has already moved the mark to the new seat. It is set back to the seat the
        // editor still has, so that the button and the boxes agree; this does not call
        // seatChosen() again.
        optPlayer[editor_.seat()]->setChecked(true);
        showRefused(this, *refused, QStringLiteral("Strategy"));
        return;
    }
    showCountChangeNote();
    strategyInit();
}

bool FrmStrategy::eventFilter(QObject* watched, QEvent* e) {
    // The initial running count is stored as soon as its box loses the focus.
    if (watched == txtIRC && e->type() == QEvent::FocusOut && !storingIrc_) {
        // The message box for a refused count takes the focus and can cause another FocusOut on
        // the same box. The flag keeps that one from storing again and opening a second message.
        storingIrc_ = true;
        if (const auto refused = editor_.storeInitialCount(txtIRC->text().toStdString()))
            showRefused(this, *refused, QStringLiteral("Strategy"));
        storingIrc_ = false;
    }
    // The event is only watched, not consumed: the text box must still get its FocusOut to finish
    // its own handling.
    return QDialog::eventFilter(watched, e);
}

// ---- The grid -------------------------------------------------------------------------

void FrmStrategy::showPstrategy() {
    // Override cursors are stacked, so each one set needs its restore; an early return added
    // between the two would leave the wait cursor on for the whole program.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    frmPlay->setEnabled(editor_.movesEnabled());
    refreshGrid();
    QApplication::restoreOverrideCursor();
}

void FrmStrategy::refreshGrid() {
    // The cells the last Optimize changed are highlighted in the playing table.
    const bool basic = editor_.view() == EditorView::Basic;
    // Keyed by table row and column, the numbering in which Optimize reports its changes. The
    // lookup below therefore converts the grid position first instead of using r and c.
    std::map<std::pair<int, int>, QString> was;
    for (const CellChange& ch : editor_.optimizedCells())
        was[{ch.row, ch.col}] = QString::fromStdString(ch.before);
    for (int r = 1; r <= kGridRows; ++r)
        for (int c = 1; c <= kGridCols; ++c) {
            QTableWidgetItem* item = grdPlay->item(r - 1, c - 1);
            item->setText(QString::fromStdString(editor_.cellText(r, c)));
            const auto it = was.find({tableRowOfGrid(r), tableColOfGrid(c)});
            // Outside the Basic view no cell is highlighted, even if Optimize changed it, because
            // the grid then shows deviations and not the table that was changed.
            const bool changed = basic && it != was.end();
            // The highlight is drawn as a frame around the move's colour.
            item->setBackground(changed ? QBrush(kOptimizedColour) : QBrush());
            const QString deviation = QString::fromStdString(editor_.deviationMark(r, c));
            // Written for every cell, an empty mark too. The items are reused from one refresh to
            // the next, so a mark that was removed would otherwise remain.
            item->setData(kDeviationRole, deviation);
            QStringList tip;
            if (changed)
                tip << QStringLiteral("Optimize changed this cell; it was %1")
                           .arg(it->second.isEmpty() ? QStringLiteral("empty") : it->second);
            if (!deviation.isEmpty()) tip << QStringLiteral("Deviation: %1").arg(deviation);
            // With no lines the joined text is empty, which also clears a tooltip left by an
            // earlier refresh. A cell with both notes gets two lines, the optimizer's first.
            item->setToolTip(tip.join(QLatin1Char('\n')));
        }
}

void FrmStrategy::selectionChanged() {
    const auto ranges = grdPlay->selectedRanges();
    if (ranges.isEmpty()) {
        // Without this the editor would go on using a block that is no longer marked on the
        // screen.
        editor_.clearSelection();
        return;
    }
    // The view may report one selection as several ranges, so the smallest rectangle around them
    // all is sought, starting from the first. Rows 2 to 3 in column 1 together with row 4 in
    // columns 1 to 2 give rows 2 to 4 and columns 1 to 2, passed on as 3, 2, 5, 3.
    int top = ranges[0].topRow(), left = ranges[0].leftColumn();
    int bottom = ranges[0].bottomRow(), right = ranges[0].rightColumn();
    for (const auto& r : ranges) {
        top = std::min(top, r.topRow());
        left = std::min(left, r.leftColumn());
        bottom = std::max(bottom, r.bottomRow());
        right = std::max(right, r.rightColumn());
    }
    editor_.select(top + 1, left + 1, bottom + 1, right + 1);
}

void FrmStrategy::viewChosen(EditorView view) {
    // The view is set first because showPstrategy() asks the editor which texts to show and
    // whether the move buttons may be used.
    editor_.setView(view);
    showPstrategy();
}

void FrmStrategy::moveButton(Move move) {
    if (const auto warning = editor_.moveButton(move)) {
        warn(QString::fromStdString(*warning));
        return;
    }
    // The whole grid is redrawn, as a move can be set for a block of cells and not just for one.
    refreshGrid();
}

// Edits the deviation of the current cell. A warning from startDeviate() ends it before any dialog
// opens. Cancelling the dialog stores no text, but the grid stays on the Custom view it was
// switched to.
void FrmStrategy::deviate() {
    if (const auto warning = editor_.startDeviate()) {
        warn(QString::fromStdString(*warning));
        return;
    }
    if (!optPsys[1]->isChecked()) {
        optPsys[1]->setChecked(true);
        showPstrategy();
    }
    // The editor keeps the current cell in grid numbering; the deviation table and the dialog use
    // table numbering.
    const int row = tableRowOfGrid(editor_.currentRow());
    const int col = tableColOfGrid(editor_.currentCol());
    // The table is indexed by column first, while the dialog takes the row first. Swapped indices
    // would still compile and show the deviation of another cell.
    FrmDeviation dialog(state_.sm.deviationTable[col][row], row, col, this);
    if (dialog.exec() != QDialog::Accepted) return;
    editor_.finishDeviate(dialog.text());
    showPstrategy();
}

void FrmStrategy::generateIndices() {
    // The run reads the strategy as it stands, the boxes of the seat shown included.
    if (!strategyMemSave()) return;
    // The dialog works on the same strategy object as this editor, by reference, so what it
    // applies is in state_.sm straight away. The selected cells are handed over as a list of their
    // own, fixed when the dialog opens.
    FrmIndices dialog(state_.gs, state_.sm, editor_.seat(), cellsOfBlock(editor_.selection()),
                      this);
    connect(&dialog, &FrmIndices::applied, this, [this] {
        // The deviations show in the Custom view; the insurance in the seat's boxes.
        editor_.refreshSeat();
        // Must follow refreshSeat(), since the boxes are filled from the editor. Boxes still
        // holding the old insurance count would write it back over the new one at the next store.
        strategyInit();
        editor_.setView(EditorView::Custom);
        optPsys[1]->setChecked(true);
        showPstrategy();
    });
    // The applied handler runs inside this call, while the dialog is still open, so nothing is
    // left to refresh once it returns.
    dialog.exec();
}

// ---- Load, Save, Optimize, Exit ----------------------------------------------------------

void FrmStrategy::warn(const QString& text) {
    msgbox::show(this, QMessageBox::Warning, QStringLiteral("Strategy"), text);
}

void FrmStrategy::load() {
    filedialogs::Request request;
    request.title = QString::fromLatin1(kStrategyFileTitle);
    request.filter = QString::fromLatin1(kStrategyFilter);
    request.defaultSuffix = QStringLiteral("stg");
    request.folder = QDir::currentPath();
    const QString chosen = filedialogs::choose(this, request);
    if (chosen.isEmpty()) return;
    // The file is read into a copy. If loading fails or is called off, the return below leaves the
    // strategy being edited as it was; only editor_.loaded() takes the new tables over.
    StrategyModel tables = state_.sm;
    const LoadOutcome outcome = loadStrategyFile(
        chosen.toStdString(), QDir::currentPath().toStdString(), tables,
        [this](const std::string& name) {
            // Called back by loadStrategyFile() if it has to ask before replacing a file of the
            // same name; just a clear Yes counts as consent, so closing the question means no.
            return msgbox::show(this, QMessageBox::Question,
                                QString::fromLatin1(kStrategyFileTitle),
                                QStringLiteral("The data folder already holds a strategy file "
                                               "named %1.\nReplace it with the one you chose?")
                                    .arg(QString::fromStdString(name)),
                                QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
        });
    if (!outcome.problem.empty()) {
        warn(QString::fromStdString(outcome.problem));
        return;
    }
    // No problem to report and yet nothing loaded: the editor keeps its strategy and no message is
    // shown.
    if (!outcome.loaded) return;
    editor_.loaded(outcome.name, tables);
    showPstrategy();
    showOptimized();
    strategyInit();
    // A warning does not undo the load; it comes last so that the player reads it with the new
    // strategy already on the screen.
    if (!outcome.warning.empty()) warn(QString::fromStdString(outcome.warning));
}

void FrmStrategy::save() {
    // The boxes are stored before the file dialog opens, so the file holds what is typed now, and
    // a refused value stops the save before a name is asked for.
    if (!strategyMemSave()) return;
    filedialogs::Request request;
    request.save = true;
    request.title = QString::fromLatin1(kStrategyFileTitle);
    request.filter = QString::fromLatin1(kStrategyFilter);
    request.defaultSuffix = QStringLiteral("stg");
    request.folder = QDir::currentPath();
    const QString chosen = filedialogs::choose(this, request);
    if (chosen.isEmpty()) return;
    // The chosen path is turned into the name to save under, together with either a reason to
    // refuse it or a request to ask about replacing. The refusal is looked at first, so the player
    // is not asked about a file that cannot be written.
    const SaveName name = strategySaveName(chosen.toStdString(), QDir::currentPath().toStdString());
    if (!name.refusal.empty()) {
        warn(QString::fromStdString(name.refusal));
        return;
    }
    if (name.askReplace &&
        msgbox::show(this, QMessageBox::Question, QString::fromLatin1(kStrategyFileTitle),
                     QStringLiteral("%1 already exists.\nDo you want to replace it?")
                         .arg(QString::fromStdString(name.name)),
                     QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    if (const auto failure = editor_.save(name.name))
        msgbox::show(this, QMessageBox::Critical, QString::fromLatin1(kStrategyFileTitle),
                     QString::fromStdString(*failure));
    // Reached after a failed save too: the caption is asked from the editor again instead of being
    // put together from the chosen name.
    setWindowTitle(QString::fromStdString(editor_.caption()));
}

void FrmStrategy::optimize() {
    if (msgbox::show(this, QMessageBox::Question, QStringLiteral("Larkvale BlackJack"),
                     QString::fromLatin1(kOptimizeQuestion),
                     QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // The shipped file, never the data folder's copy, which settings saves rewrite.
    const QString shippedDefault = QDir(shipped_).filePath(QStringLiteral("default.stg"));
    // On failure the method returns before the view is touched, so the grid and the line under it
    // stay as they were.
    if (const auto failure = editor_.optimize(shippedDefault.toStdString())) {
        warn(QString::fromStdString(*failure));
        return;
    }
    // The changes are in the playing table: show it, with them highlighted.
    if (!optPsys[0]->isChecked()) optPsys[0]->setChecked(true);
    // Checking the Basic button does not tell the editor, so the view is set here as well; without
    // it the grid would go on showing deviations and no highlights.
    editor_.setView(EditorView::Basic);
    showPstrategy();
    showOptimized();
}

void FrmStrategy::showOptimized() {
    // The first line says how many cells changed; the list is the tooltip.
    const QString summary = QString::fromStdString(editor_.optimizeSummary());
    // For a summary that begins "3 cells changed:" and lists them below, the label reads "3 cells
    // changed, highlighted in the chart." A first line without a colon is shown unchanged, and an
    // empty summary empties the label and its tooltip.
    QString head = summary.section(QLatin1Char('\n'), 0, 0);
    if (head.endsWith(QLatin1Char(':')))
        head = head.chopped(1) + QStringLiteral(", highlighted in the chart.");
    lblOptimized->setText(head);
    lblOptimized->setToolTip(summary);
}

// Ends the dialog as accepted, and only once the boxes are stored; a refused value keeps it open
// for the player to correct.
void FrmStrategy::exitEditor() {
    if (!strategyMemSave()) return;
    accept();
}

// A request to close from the window system, such as Alt+F4, ends here without effect and the
// dialog stays open.
void FrmStrategy::closeEvent(QCloseEvent* e) {
    e->ignore();  // no close box: "Exit" stores the boxes first
}

}  // namespace korvo
