// The program's side of the practice record: hears the engine's judged
// moves and bets and the game's start and end, and the drills' shoes and
// answers, stamps them with the time and writes them to the store, unless
// the player turned the record off in the options. Problems are told to the
// player once.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

#include "core/drills/drillrecord.h"
#include "core/engine/recordport.h"
#include "core/progress/progressrecord.h"
#include "ui/progress/progressstore.h"

namespace korvo {

class ProgressRecorder : public RecordPort, public DrillRecordPort {
public:
    // `path`: progress.sqlite; an empty path is the data folder's.
    explicit ProgressRecorder(QString path = {});

    // Opens the record now (at start-up), telling the player once of a
    // damaged record moved aside or a record that can only be read (then
    // shown, and nothing recorded). Opened at the first use otherwise.
    void open(QWidget* parent);
    // The options' "Keep a Practice Record" (a preference, on by default),
    // read once here so a judged move costs no file access.
    bool keeping() const { return keeping_; }
    void reloadPreference();

    // RecordPort.
    void moveJudged(const JudgedMove& move) override;
    void betJudged(const JudgedBet& bet) override;
    void gameStarted() override;
    void gameEnded(const GameTotals& totals) override;
    // DrillRecordPort: the drills.
    void shoeDealt(ShoeEntry shoe) override;
    void drillAnswered(DrillEntry answer) override;

    // The store for the progress window; null when no record can be read.
    ProgressStore* store();
    // The seconds of the local time ahead of UTC now.
    static int utcOffset();
    static int64_t now();

private:
    bool ready();
    void failed();

    QString path_;
    std::unique_ptr<ProgressStore> store_;
    QPointer<QWidget> parent_;
    bool inDataFolder_ = false;  // the data folder's record, not a path of the caller's
    bool opened_ = false;
    bool keeping_ = true;
    bool writeFailed_ = false;  // told once; the record stops for this run
    int64_t gameStart_ = 0;
};

}  // namespace korvo
