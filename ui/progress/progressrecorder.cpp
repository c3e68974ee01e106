/*
 * Writes judged moves, bets, games, shoes and drill answers to the store with the time they
 * arrive. Each event asks ready(), which opens the store at first use, and the first failed write
 * goes to failed(), which stops recording for the rest of the run. The store is opened at most
 * once, and the player's preference is held in keeping_ until reloadPreference() reads it again.
 */
#include "ui/progress/progressrecorder.h"

#include <QDateTime>
#include <QDir>

#include "ui/common/msgbox.h"
#include "ui/common/preferences.h"
#include "ui/common/programfolders.h"

namespace korvo {

// inDataFolder_ looks at the member path_, not at the moved-from argument, and relies on path_
// being declared first. Without a data folder path_ stays empty, and open() then makes no store.
ProgressRecorder::ProgressRecorder(QString path)
    : path_(std::move(path)), inDataFolder_(path_.isEmpty()) {
    if (inDataFolder_ && !dataFolder().isEmpty())
        path_ = QDir(dataFolder()).filePath(QStringLiteral("progress.sqlite"));
    reloadPreference();
}

int64_t ProgressRecorder::now() {
    return QDateTime::currentSecsSinceEpoch();
}

int ProgressRecorder::utcOffset() {
    return QDateTime::currentDateTime().offsetFromUtc();
}

void ProgressRecorder::reloadPreference() {
    keeping_ = preferences::flag(preferences::kKeepPracticeRecord, true);
}

void ProgressRecorder::open(QWidget* parent) {
    if (parent) parent_ = parent;
    if (opened_) return;
    // Set before anything can fail, so a failed opening is not tried again, nor its notice
    // repeated, at every judged move.
    opened_ = true;
    // Without a data folder no record is kept and none is made elsewhere;
    // start-up has said that nothing is saved.
    if (path_.isEmpty() || (inDataFolder_ && savingAtStart() == SavingAtStart::Impossible)) return;
    store_ = std::make_unique<ProgressStore>(path_);
    store_->open();
    const QString notice = store_->takeNotice();
    // A data folder that can only be read was announced at start, the
    // record with it: a record shown for reading only, or none made, needs
    // no second word.
    const bool toldAtStart = inDataFolder_ && savingAtStart() == SavingAtStart::ReadOnly &&
                             (store_->opening() == ProgressStore::Opening::ReadOnly ||
                              store_->opening() == ProgressStore::Opening::CannotCreate);
    // A damaged record in a read-only folder is still reported, since its opening is neither
    // ReadOnly nor CannotCreate.
    if (!notice.isEmpty() && !toldAtStart)
        msgbox::show(parent_, QMessageBox::Warning, QStringLiteral("Practice Record"), notice);
}

ProgressStore* ProgressRecorder::store() {
    open(nullptr);
    // A read-only store is returned too, since it can be shown; ready() is what refuses to write
    // to it.
    return store_ && store_->isOpen() ? store_.get() : nullptr;
}

bool ProgressRecorder::ready() {
    // Tested before store(), so that with recording off an event does not open or create the file.
    // Once ready() returns true, store_ is set and the callers may use it directly.
    if (writeFailed_ || !keeping_) return false;
    const ProgressStore* s = store();
    return s && !s->isReadOnly();
}

void ProgressRecorder::failed() {
    if (writeFailed_) return;
    // Set before the message, so that an event arriving while it is open neither writes nor warns
    // again.
    writeFailed_ = true;
    msgbox::show(parent_, QMessageBox::Warning, QStringLiteral("Practice Record"),
                 QStringLiteral("The practice record %1 cannot be written (%2). Nothing more is "
                                "recorded until the program starts again.")
                     .arg(QDir::toNativeSeparators(store_->path()), store_->lastError()));
}

void ProgressRecorder::moveJudged(const JudgedMove& move) {
    // The write is tried only when ready() agrees, so recording being turned off never counts as a
    // failure.
    if (ready() && !store_->addDecision(decisionEntry(move, now()))) failed();
}

void ProgressRecorder::betJudged(const JudgedBet& bet) {
    if (ready() && !store_->addBet(betEntry(bet, now()))) failed();
}

void ProgressRecorder::gameStarted() {
    // Kept even while recording is off, so that a game during which it is turned on still has its
    // true start.
    gameStart_ = now();
}

void ProgressRecorder::gameEnded(const GameTotals& totals) {
    // A game left before its first round is not a session and leaves no entry.
    if (totals.rounds <= 0 || !ready()) return;
    const SessionEntry s{gameStart_, now(), totals.rounds, totals.hands, totals.bankrollChange};
    if (!store_->addSession(s)) failed();
}

void ProgressRecorder::shoeDealt(ShoeEntry shoe) {
    if (!ready()) return;
    // The shoe is passed by value, so the stamp goes on this copy and replaces any time the caller
    // had set.
    shoe.time = now();
    if (!store_->addShoe(shoe)) failed();
}

void ProgressRecorder::drillAnswered(DrillEntry answer) {
    if (!ready()) return;
    answer.time = now();
    if (!store_->addDrill(answer)) failed();
}

}  // namespace korvo
