// The practice record on disk: progress.sqlite in the data folder, through
// Qt's SQLite driver. The schema carries its version (PRAGMA user_version),
// is created on first use and upgraded in place from older versions. Every
// write is one transaction with bound parameters. A file that cannot be read
// as the record is renamed aside with the date and a new record started; the
// notice says so once. A record the player may read but not write is opened
// for reading only: shown as it is, nothing written to it that run.
#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "core/progress/progressrecord.h"

namespace korvo {

class ProgressStore {
public:
    // The schema this program writes. Version 1 was the first record;
    // version 2 added the count checks per shoe, the drill's source and the
    // indexes by time.
    static constexpr int kSchemaVersion = 2;

    // `path`: the database file; `today` names a damaged file moved aside
    // ("2024-05-01"), the local date when empty.
    explicit ProgressStore(const QString& path, const QString& today = {});
    ~ProgressStore();
    ProgressStore(const ProgressStore&) = delete;
    ProgressStore& operator=(const ProgressStore&) = delete;

    // Opens the record, creating or upgrading it, or moving a damaged file
    // aside and starting a new one. False when no record can be kept (then
    // every write is refused); notice() says why.
    bool open();
    bool isOpen() const { return open_; }
    // Open for reading only: the file or its folder cannot be written. Every
    // write and clear() is refused.
    bool isReadOnly() const { return readOnly_; }

    // What open() found, for a caller that has already told the player that
    // nothing can be saved in the folder.
    enum class Opening {
        Fine,          // opened for writing, nothing to tell
        ReadOnly,      // opened for reading only: the file or folder cannot be written
        CannotCreate,  // no file, and none can be made
        Other,         // anything else the notice says
    };
    Opening opening() const { return opening_; }
    // What to tell the player about the opening, once: a damaged file moved
    // aside, a record from a newer version left alone, a folder that cannot
    // be written. Empty when all went well. Reading it clears it.
    QString takeNotice();
    // Where a damaged record was moved, after open(); empty when none was.
    const QString& movedAsideTo() const { return movedAside_; }
    const QString& path() const { return path_; }

    // Each adds one entry in its own transaction; false when the write
    // failed (lastError() says why).
    bool addDecision(const DecisionEntry& e);
    bool addBet(const BetEntry& e);
    bool addSession(const SessionEntry& e);
    bool addShoe(const ShoeEntry& e);
    bool addDrill(const DrillEntry& e);
    // Many decisions in one transaction (tools and benchmarks fill a record).
    bool addDecisions(const std::vector<DecisionEntry>& entries);

    // Folds the write-ahead log into the file. addSession and addShoe do it
    // (a game or a shoe has just ended), and so does closing the record.
    void checkpoint();

    // The whole record, oldest entries first.
    ProgressRecord load();
    // Every entry removed; the schema stays.
    bool clear();

    QString lastError() const { return lastError_; }

private:
    bool openFile(bool readOnly = false);
    bool openReadOnly(const QString& why);
    bool checkTables();
    bool tune();
    void closeFile();
    bool prepare();
    bool createSchema();
    bool upgradeFrom(int version);
    bool moveAside();
    std::optional<int> schemaVersion();
    bool exec(const QString& sql);
    bool run(QSqlQuery& q);
    template <class Bind>
    bool write(Bind&& bind);

    QString path_;
    QString today_;
    QString connection_;
    QString notice_;
    QString movedAside_;
    QString lastError_;
    bool open_ = false;
    bool readOnly_ = false;
    Opening opening_ = Opening::Fine;
    int writesSinceCheckpoint_ = 0;
    static constexpr int kWritesBetweenCheckpoints = 20000;
    // Prepared once; each write only binds and runs.
    std::unique_ptr<QSqlQuery> insDecision_, insBet_, insSession_, insShoe_, insDrill_;
};

// The schema of version 1, exactly as the first record was made: tests build
// it to check the upgrade.
extern const char* const kProgressSchemaV1[];

}  // namespace korvo
