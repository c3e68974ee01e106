/*
 * Runs the index generator for chosen cells of the strategy and lets the user write the found
 * indices back. The choices, the results and the check marks live in the IndexForm; the widgets
 * pass changes to it and are filled again from it. run() checks the input, writes the generator's
 * input and starts the SimRunner, whose finished signal leads to runEnded(), which reads the
 * results and fills the table. running_ tells this window's run from others on the same runner,
 * and filling_ tells the table's own updates from the user's clicks.
 */
#include "ui/strategy/frmindices.h"

#include "core/forms/indexform.h"

#include <QButtonGroup>
#include <QChartView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/common/chartkit.h"
#include "ui/common/dialogkit.h"
#include "ui/common/help.h"
#include "ui/common/msgbox.h"
#include "ui/common/screenfit.h"
#include "ui/simulator/simrunner.h"
#include "ui/strategy/gainchart.h"

namespace korvo {

namespace {

constexpr int kProgressSteps = 1000;  // the generator reports thousandths

// kColumns comes last and so gives the number of columns. The heads, the widths and the texts in
// showRows all follow this order.
enum Column { kCell, kTableMove, kAlternative, kIndex, kError, kGain, kColumns };
// The plus-minus sign is spelled out in UTF-8 bytes, which is why the heads are read with
// fromUtf8.
const char* const kHeads[kColumns] = {"Cell",  "Table move",     "Alternative",
                                      "Index", "\xC2\xB1 Error", "Gain 2 counts past"};
const int kWidths[kColumns] = {96, 82, 86, 62, 66, 128};

QString q(const std::string& s) {
    return QString::fromStdString(s);
}

}  // namespace

// Without a runner of its own the window uses the shared one, which may already be busy with a
// simulation. All widgets get their first values from the form before any signal is connected, so
// setting them up does not call back into the form.
FrmIndices::FrmIndices(const GameSettings& gs, StrategyModel& sm, int seat,
                       std::vector<IndexCell> selection, QWidget* parent, SimRunner* runner)
    : QDialog(parent),
      gs_(gs),
      sm_(sm),
      form_(std::make_unique<IndexForm>(gs, sm, seat, std::move(selection))),
      runner_(runner ? *runner : SimRunner::shared()) {
    setObjectName(QStringLiteral("frmIndices"));
    setWindowTitle(QStringLiteral("Generate Indices"));
    setModal(true);
    fitToScreenOnShow(this);

    // What to generate.
    auto* ask = new QGroupBox(this);
    cboSeat = named(new QComboBox(ask), QStringLiteral("cboSeat"));
    for (int p = 1; p <= kSeats; ++p) cboSeat->addItem(q(form_->seatText(p)));
    // Seats count from 1 and the box from 0: player 3 is entry 2. The connection below adds the 1
    // back.
    cboSeat->setCurrentIndex(form_->seat() - 1);
    cells_ = new QButtonGroup(this);
    // The position of a choice is its button id and is cast to IndexCellChoice, so the order here
    // must stay that of the enum.
    const QString choices[3] = {
        QStringLiteral("Selected in the grid: %1").arg(q(form_->selectionText())),
        QStringLiteral("Insurance"),
        QStringLiteral("The %1 most valuable cells and insurance").arg(kValuableCells)};
    auto* cellBox = new QVBoxLayout;
    cellBox->setSpacing(2);
    for (int i = 0; i < 3; ++i) {
        optCells[i] = named(new QRadioButton(choices[i], ask), indexed("optCells", i));
        cells_->addButton(optCells[i], i);
        cellBox->addWidget(optCells[i]);
    }
    optCells[0]->setEnabled(!form_->selection().empty());
    optCells[static_cast<int>(form_->cells())]->setChecked(true);

    txtBudget = numberBox(ask, QStringLiteral("txtBudget"), 16, 110);
    txtBudget->setText(q(form_->budgetText()));
    txtBudget->setAlignment(Qt::AlignRight);
    cboUnit = named(new QComboBox(ask), QStringLiteral("cboUnit"));
    // The order must match IndexBudgetUnit, since the box index is cast to it and back.
    cboUnit->addItems({QStringLiteral("hands"), QStringLiteral("seconds")});
    cboUnit->setCurrentIndex(static_cast<int>(form_->budgetUnit()));
    cmdRun = named(new QPushButton(QStringLiteral("Run"), ask), QStringLiteral("cmdRun"));
    cmdCancel = named(new QPushButton(QStringLiteral("Cancel"), ask), QStringLiteral("cmdCancel"));
    cmdRun->setDefault(true);
    cmdCancel->setAutoDefault(false);
    // Usable only during a run; setRunning turns it on and off.
    cmdCancel->setEnabled(false);
    auto* budget = new QHBoxLayout;
    budget->addWidget(txtBudget);
    budget->addWidget(cboUnit);
    budget->addStretch();
    budget->addWidget(cmdRun);
    budget->addWidget(cmdCancel);

    prgRun = named(new QProgressBar(ask), QStringLiteral("prgRun"));
    prgRun->setRange(0, kProgressSteps);
    prgRun->setValue(0);
    prgRun->setFormat(QStringLiteral("%p%"));
    lblStatus = named(new QLabel(ask), QStringLiteral("lblStatus"));
    lblStatus->setText(QStringLiteral("Choose the cells and the budget, then Run."));

    auto* g = new QGridLayout(ask);
    g->addWidget(new QLabel(QStringLiteral("Count of"), ask), 0, 0);
    g->addWidget(cboSeat, 0, 1, Qt::AlignLeft);
    g->addWidget(new QLabel(QStringLiteral("Cells"), ask), 1, 0, Qt::AlignTop);
    g->addLayout(cellBox, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Budget"), ask), 2, 0);
    g->addLayout(budget, 2, 1);
    g->addWidget(prgRun, 3, 0, 1, 2);
    g->addWidget(lblStatus, 4, 0, 1, 2);
    g->setColumnStretch(1, 1);

    // The results and the chart of the selected row.
    grdIndices = named(new QTableWidget(0, kColumns, this), QStringLiteral("grdIndices"));
    for (int c = 0; c < kColumns; ++c) {
        grdIndices->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::fromUtf8(kHeads[c])));
        grdIndices->setColumnWidth(c, kWidths[c]);
    }
    grdIndices->verticalHeader()->hide();
    grdIndices->verticalHeader()->setDefaultSectionSize(grdIndices->fontMetrics().height() + 8);
    grdIndices->horizontalHeader()->setStretchLastSection(true);
    grdIndices->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdIndices->setSelectionMode(QAbstractItemView::SingleSelection);
    grdIndices->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdIndices->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grdIndices->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // With a frame of one pixel this is 2 + 18 for the edges plus 520 for the six columns, 540 in
    // all. The horizontal scroll bar is off, so a narrower table could cut columns off with no bar
    // to reach them.
    int tableWidth = 2 * grdIndices->frameWidth() + 18;
    for (int w : kWidths) tableWidth += w;
    grdIndices->setMinimumSize(tableWidth, 200);

    chtGain = chartView(this, "chtGain");
    chtGain->setMinimumSize(320, 200);
    lblRow = named(new QLabel(this), QStringLiteral("lblRow"));
    lblRow->setWordWrap(true);
    // Keeps room for three lines even while the text is empty, so that the layout above does not
    // jump when a row is chosen.
    lblRow->setMinimumHeight(3 * lblRow->fontMetrics().height());
    lblRow->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    chkNone = named(new QCheckBox(QStringLiteral("Show the moves without an index"), this),
                    QStringLiteral("chkNone"));
    chkNone->setEnabled(false);
    auto* table = new QVBoxLayout;
    table->addWidget(grdIndices, 1);
    table->addWidget(chkNone);
    auto* results = new QHBoxLayout;
    results->addLayout(table);
    results->addWidget(chtGain, 1);

    cmdApply = named(new QPushButton(QStringLiteral("Apply"), this), QStringLiteral("cmdApply"));
    cmdClose = named(new QPushButton(QStringLiteral("Close"), this), QStringLiteral("cmdClose"));
    cmdHelp = named(new QPushButton(QStringLiteral("?"), this), QStringLiteral("cmdHelp"));
    // Keeps Enter with Run, the default button, when one of these has the focus.
    for (QPushButton* b : {cmdApply, cmdClose, cmdHelp}) b->setAutoDefault(false);
    cmdHelp->setFixedWidth(28);
    cmdApply->setEnabled(false);
    cmdApply->setToolTip(
        QStringLiteral("Writes the checked rows into the Custom table and the insurance index "
                       "into the seat's insurance strategy"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(cmdHelp);
    bottom->addStretch();
    bottom->addWidget(cmdApply);
    bottom->addWidget(cmdClose);

    // Everything but the buttons scrolls on a small screen.
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("indicesBody"));
    auto* inside = new QVBoxLayout(body);
    inside->setContentsMargins(0, 0, 0, 0);
    inside->addWidget(ask);
    inside->addLayout(results, 1);
    inside->addWidget(lblRow);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scrollingBody(body, this), 1);
    layout->addLayout(bottom);
    drawGainChart(chtGain, nullptr);
    // Its whole size: left to itself a window opens at two thirds of the
    // screen at most, and this one would scroll on a screen with room for
    // it. The screen fitting shrinks it where there is none.
    resize(sizeHint());

    connect(cboSeat, &QComboBox::currentIndexChanged, this,
            [this](int i) { form_->chooseSeat(i + 1); });
    connect(cells_, &QButtonGroup::idClicked, this,
            [this](int id) { form_->chooseCells(static_cast<IndexCellChoice>(id)); });
    // The form learns of a typed budget only through plan(), so after a change of unit the box is
    // filled again with the form's own text for that unit.
    connect(cboUnit, &QComboBox::currentIndexChanged, this, [this](int i) {
        form_->chooseBudgetUnit(static_cast<IndexBudgetUnit>(i));
        txtBudget->setText(q(form_->budgetText()));
    });
    connect(cmdRun, &QPushButton::clicked, this, &FrmIndices::run);
    connect(cmdCancel, &QPushButton::clicked, this, &FrmIndices::cancelRun);
    connect(cmdApply, &QPushButton::clicked, this, &FrmIndices::apply);
    connect(cmdClose, &QPushButton::clicked, this, &FrmIndices::reject);
    connect(cmdHelp, &QPushButton::clicked, this,
            [this] { showHelp(QStringLiteral("indices"), this); });
    // The signal also comes when the code itself sets an item, so changes made while filling_ is
    // set are ignored. Of the rest only the cell column matters, as it holds the check boxes.
    connect(grdIndices, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!filling_ && item->column() == kCell) rowChecked(item->row());
    });
    connect(chkNone, &QCheckBox::toggled, this, &FrmIndices::showNoneRows);
    connect(grdIndices, &QTableWidget::currentCellChanged, this, [this](int row) { showRow(row); });
    // The runner may be working for another window, so its signals count only while a run started
    // here is under way. The value is clamped to the bar's range.
    connect(&runner_, &SimRunner::progressed, this, [this](int32_t done) {
        if (running_) prgRun->setValue(std::clamp<int32_t>(done, 0, kProgressSteps));
    });
    connect(&runner_, &SimRunner::finished, this, [this] {
        if (running_) runEnded();
    });
    installDialogKeys(this, QStringLiteral("indices"), true);
}

// Covers a window that is destroyed without having been closed first; after a normal close this
// does nothing.
FrmIndices::~FrmIndices() {
    stopForClose();
}

void FrmIndices::warn(const QString& text, bool critical) {
    msgbox::show(this, critical ? QMessageBox::Critical : QMessageBox::Warning, windowTitle(),
                 text);
}

// ---- The run ----------------------------------------------------------------------

void FrmIndices::run() {
    if (running_) return;
    // The plan is one of three things: a refused value, a reason in words why nothing can be run,
    // or the request itself. The first two end here with a message and leave the earlier results
    // in place.
    const auto plan = form_->plan(txtBudget->text().toStdString());
    if (const auto* refused = std::get_if<RefusedValue>(&plan)) {
        showRefused(this, *refused, windowTitle());
        return;
    }
    if (const auto* why = std::get_if<std::string>(&plan)) {
        warn(q(*why));
        return;
    }
    // Shows the budget as the form has taken it, which need not be spelled as it was typed.
    txtBudget->setText(q(form_->budgetText()));
    // running_ is false here, so a busy runner means that something else is using it.
    if (runner_.running()) {
        warn(
            QStringLiteral("A simulation is under way. Wait for it to end, then generate the "
                           "indices."));
        return;
    }
    if (const QString problem = runner_.checkIndices(); !problem.isEmpty()) {
        warn(problem, true);
        return;
    }
    const IndexRequest& request = std::get<IndexRequest>(plan);
    // The input has to be written before the start. If that fails, the earlier results are still
    // there, because they are cleared only below.
    if (const auto failed = writeIndexInputs(gs_, sm_, request)) {
        warn(q(*failed), true);
        return;
    }
    // From here on the old rows are gone, and the table is emptied at once so that it does not
    // show results of another request.
    form_->clearResults();
    showRows();
    // The results are read back by seat when the run ends, so the seat of the request itself is
    // remembered.
    runSeat_ = request.seat;
    if (!runner_.startIndices()) return;  // checked above
    // Set only after the runner has accepted the start; if it declines, the window stays idle with
    // an empty table.
    running_ = true;
    setRunning(true);
    lblStatus->setText(
        QStringLiteral("Generating the indices for player %1's count...").arg(request.seat));
}

void FrmIndices::cancelRun() {
    if (!running_) return;
    // Only asks the run to stop. The window stays in its running state until the finished signal
    // brings it to runEnded(), and the button is greyed so that the request is made once.
    runner_.stop();
    cmdCancel->setEnabled(false);
    lblStatus->setText(QStringLiteral("Stopping..."));
}

void FrmIndices::runEnded() {
    // Cleared before anything is shown, because showRows offers Apply only when no run is under
    // way.
    running_ = false;
    setRunning(false);
    // Being cancelled and having no results are separate matters: a cancelled run may still leave
    // results to show. So each of the two branches below looks at this flag.
    const bool cancelled = runner_.stopRequested();
    auto got = readIndexResults(runSeat_);
    if (const auto* why = std::get_if<std::string>(&got)) {
        prgRun->setValue(0);
        lblStatus->setText(cancelled ? QStringLiteral("Cancelled: no indices.")
                                     : QStringLiteral("No indices: the run gave no results."));
        // After a cancel, missing results are no surprise and the status line is enough; otherwise
        // the reason is shown in a message as well.
        if (!cancelled) warn(q(*why));
    } else {
        const IndexTallies& tallies = std::get<IndexTallies>(got);
        form_->showResults(tallies);
        // A run that was not cut short ends at 1000 whatever the last progress report was. A
        // stopped one leaves the bar where it stood.
        if (!tallies.stopped) prgRun->setValue(kProgressSteps);
        lblStatus->setText((cancelled ? QStringLiteral("Cancelled after ") : QString()) +
                           q(form_->resultText()) + QStringLiteral("."));
        // Comes after showResults, as the table is filled from the form's rows.
        showRows();
    }
    // Sent last, so that a listener finds the status and the table already up to date.
    Q_EMIT runFinished();
}

void FrmIndices::setRunning(bool on) {
    for (QWidget* w : std::initializer_list<QWidget*>{cboSeat, txtBudget, cboUnit, cmdRun})
        w->setEnabled(!on);
    // Choice 0 needs a selection in the grid. With none, choices 1 and 2 come back after a run
    // while 0 stays grey.
    for (int i = 0; i < 3; ++i)
        optCells[i]->setEnabled(!on && (i != 0 || !form_->selection().empty()));
    cmdCancel->setEnabled(on);
    // The old results were cleared at the start, so when a run ends Apply stays grey here until
    // showRows finds new ones.
    cmdApply->setEnabled(!on && form_->hasResults());
    // Reset only at the start; at the end runEnded decides what the bar shows.
    if (on) prgRun->setValue(0);
}

void FrmIndices::stopForClose() {
    if (!running_) return;
    // Has to come before the wait: a finished signal that arrives meanwhile then finds running_
    // false and does not fill the table of a closing window. It also makes a second call return at
    // once, so reject, closeEvent and the destructor can all call this.
    running_ = false;  // what the run leaves is not read
    runner_.stopAndWait();
}

void FrmIndices::reject() {
    stopForClose();
    QDialog::reject();
}

void FrmIndices::closeEvent(QCloseEvent* e) {
    stopForClose();
    QDialog::closeEvent(e);
}

// ---- The results --------------------------------------------------------------------

void FrmIndices::showRows() {
    // Setting check states below sends itemChanged for each item; without this flag the
    // half-filled table would be taken for the user's clicks and written back to the form.
    filling_ = true;
    const auto& rows = form_->rows();
    grdIndices->setCurrentCell(-1, -1);  // the first row shown becomes current below
    grdIndices->clearContents();
    grdIndices->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const IndexRow& row = rows[static_cast<size_t>(r)];
        const QString texts[kColumns] = {q(row.cell),  q(row.tableMove), q(row.alternative),
                                         q(row.index), q(row.error),     q(row.gainPast)};
        for (int c = 0; c < kColumns; ++c) {
            auto* item = new QTableWidgetItem(texts[c]);
            item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            item->setTextAlignment(c == kCell ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
            // A row that cannot be checked is greyed, and its note, if it has one, is the tool
            // tip.
            if (!row.checkable) item->setForeground(palette().color(QPalette::PlaceholderText));
            if (!row.note.empty()) item->setToolTip(q(row.note));
            grdIndices->setItem(r, c, item);
        }
        QTableWidgetItem* cell = grdIndices->item(r, kCell);
        // Only the first column of a checkable row reacts to clicks. The check state below is set
        // on all rows, so the others show a box that cannot be changed.
        if (row.checkable) cell->setFlags(cell->flags() | Qt::ItemIsUserCheckable);
        cell->setCheckState(row.checked ? Qt::Checked : Qt::Unchecked);
    }
    filling_ = false;
    cmdApply->setEnabled(!running_ && form_->hasResults());
    // Hides the rows not asked for and picks the current row, which also refreshes the text and
    // the chart.
    showNoneRows();
}

void FrmIndices::showNoneRows() {
    // Moves without an index are hidden unless asked for; the box says how many.
    const auto& rows = form_->rows();
    const auto none =
        std::count_if(rows.begin(), rows.end(), [](const IndexRow& r) { return !r.finding.index; });
    chkNone->setText(none == 0   ? QStringLiteral("Show the moves without an index")
                     : none == 1 ? QStringLiteral("Show the move without an index")
                                 : QStringLiteral("Show the %1 moves without an index").arg(none));
    // With no such rows the box has nothing to show, so it is greyed but keeps its tick for the
    // next results.
    chkNone->setEnabled(none > 0);
    int first = -1;
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        // If row 0 has no index and rows 1 and 2 have one, an unticked box hides row 0 and first
        // becomes 1.
        const bool hide = !chkNone->isChecked() && !rows[static_cast<size_t>(r)].finding.index;
        grdIndices->setRowHidden(r, hide);
        if (!hide && first < 0) first = r;
    }
    const int current = grdIndices->currentRow();
    // A current row that is still visible is kept, so ticking the box does not move the user's
    // selection.
    if (current >= 0 && !grdIndices->isRowHidden(current)) return;
    if (first >= 0) {
        grdIndices->setCurrentCell(first, 0);
        // Called outright because setCurrentCell sends no signal when the current cell does not
        // change. That matters most for the empty case below, where it may be -1 already and the
        // old text and chart must still go.
        showRow(first);
    } else {
        grdIndices->setCurrentCell(-1, -1);
        showRow(-1);
    }
}

// Takes a user's click on a check box to the form and then brings the whole table back in line
// with the form, which may have changed other rows too.
void FrmIndices::rowChecked(int row) {
    QTableWidgetItem* item = grdIndices->item(row, kCell);
    if (!item) return;
    form_->setChecked(static_cast<size_t>(row), item->checkState() == Qt::Checked);
    // Checking one alternative of a cell unchecks the others.
    filling_ = true;
    for (int r = 0; r < grdIndices->rowCount(); ++r)
        if (QTableWidgetItem* c = grdIndices->item(r, kCell))
            c->setCheckState(form_->rows()[static_cast<size_t>(r)].checked ? Qt::Checked
                                                                           : Qt::Unchecked);
    // Lowered again only after the loop; otherwise each state set there would call this method
    // again.
    filling_ = false;
}

void FrmIndices::showRow(int row) {
    const auto& rows = form_->rows();
    // Row -1 stands for no row. The upper bound guards against a row number that the form no
    // longer has.
    if (row < 0 || row >= static_cast<int>(rows.size())) {
        lblRow->clear();
        drawGainChart(chtGain, nullptr);
        return;
    }
    const IndexRow& r = rows[static_cast<size_t>(row)];
    const IndexFinding& f = r.finding;
    QString text;
    // For insurance there is no pair of moves to compare, so one word replaces the "cell:
    // alternative instead of table move" phrase.
    const QString what = f.insurance ? QStringLiteral("Insure")
                                     : QStringLiteral("%1: %2 instead of %3")
                                           .arg(q(r.cell), q(r.alternative), q(r.tableMove));
    // The index is optional. With a value of 3 and atOrAbove set, the sentence reads "when the
    // running count is 3 or more"; without atOrAbove it ends in "3 or less".
    if (f.index) {
        text = QStringLiteral("%1 when the running count is %2 or %3 (the index %4 counts).")
                   .arg(what)
                   .arg(*f.index)
                   .arg(f.atOrAbove ? QStringLiteral("more") : QStringLiteral("less"))
                   .arg(q(r.error));
        // A checkable row may have no note, and adding it regardless would leave a lone full stop.
        if (!r.note.empty() && r.checkable) text += QStringLiteral(" ") + q(r.note) + ".";
        if (!r.checkable) text += QStringLiteral(" ") + q(r.note) + ".";
    } else {
        text = QStringLiteral("%1: no index. %2.").arg(what, q(r.note));
    }
    text += QStringLiteral(
        "\nThe chart: the gain over the table's move at each running count, in % of the bet, "
        "with bars of one standard error; the red line marks the index.");
    lblRow->setText(text);
    drawGainChart(chtGain, &r);
}

// ---- Apply --------------------------------------------------------------------------

void FrmIndices::apply() {
    if (!form_->anyChecked()) {
        msgbox::show(this, QMessageBox::Information, windowTitle(),
                     QStringLiteral("Check the rows to apply first."));
        return;
    }
    // Without conflicts there is nothing to keep, so no question is asked and this value stands.
    bool replace = true;
    if (const auto conflicts = form_->conflicts(); !conflicts.empty()) {
        QStringList names;
        for (const std::string& c : conflicts) names << QStringLiteral("    ") + q(c);
        const auto answer = msgbox::show(
            this, QMessageBox::Question, windowTitle(),
            QStringLiteral("These already hold another deviation:\n\n%1\n\nReplace them with the "
                           "new indices? No keeps them and applies the rest.")
                .arg(names.join(QLatin1Char('\n'))),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // Cancel, or any answer but Yes and No, leaves before the form has written anything, and
        // the check marks stay.
        if (answer != QMessageBox::Yes && answer != QMessageBox::No) return;
        replace = answer == QMessageBox::Yes;
    }
    const IndexApplied done = form_->apply(replace);
    // Sent only if something was written. If all checked rows conflict and the answer is No, there
    // may be nothing to report, yet the message is still shown. The signal goes first so that
    // listeners can update before the message box holds up this method.
    if (done.deviations > 0 || done.insurance) Q_EMIT applied();
    msgbox::show(this, QMessageBox::Information, windowTitle(), q(done.message));
}

}  // namespace korvo
