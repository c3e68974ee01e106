// The practice record on disk: every kind of entry comes back as written, a
// damaged file is moved aside and a new record works, a first-version record
// is upgraded without loss, and a newer version's record is left alone.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QVariant>
#include <initializer_list>

#include "tests/support/uitestutil.h"
#include "tests/ui/plainuser.h"
#include "ui/common/filedialogs.h"
#include "ui/common/msgbox.h"
#include "ui/common/preferences.h"
#include "ui/common/programfolders.h"
#include "ui/progress/frmprogress.h"
#include "ui/progress/progressrecorder.h"
#include "ui/progress/progressstore.h"

using namespace korvo;
using korvo::test::fileBytes;
using korvo::test::writeBytes;

namespace {

// Each kind of entry gets values that are easy to lose on the way to disk: negative numbers, a
// fraction (-12.5), unset fields and both drill sources. Later tests lean on the exact contents,
// so a change here shifts their expected counts and texts.
ProgressRecord sampleRecord() {
    ProgressRecord r;
    // The last two letters are the right move and the chosen one. The first decision is a mistake
    // (P was right, S was played) and the second is correct, which the progress window test needs
    // for its 100% cell.
    r.decisions = {{1000, 1, pairRow(8), 10, -3, 'P', 'S'},
                   {1001, 3, softRow(18), 9, 12, 'H', 'H'}};
    r.bets = {{1002, 2, 7, 4, 1}, {1003, 1, -2, 1, 1}};
    r.sessions = {{900, 4600, 30, 41, -12.5}};
    // The second shoe had no checks, so its last two fields are unset. They must come back unset
    // and not as 0, which would read as a real count.
    r.shoes = {{1004, 2, 2, 104, 61230, 3, 2, -1, 1}, {1005, 1, 1, 52, 20000, 0, 0, {}, {}}};
    r.drills = {{1006, 1, 23, 48, pairRow(11), 10, 'P', 'H', DrillSource::WeakHands},
                {1007, 2, 16, 5, hardRow(5), 5, 'H', 'H', DrillSource::Borderline}};
    return r;
}

// The add call stands before `&& ok` so that it still runs after an earlier failure. With the
// operands swapped, one failed entry would silently skip the ones after it.
bool addAll(ProgressStore& s, const ProgressRecord& r) {
    bool ok = true;
    for (const auto& e : r.decisions) ok = s.addDecision(e) && ok;
    for (const auto& e : r.bets) ok = s.addBet(e) && ok;
    for (const auto& e : r.sessions) ok = s.addSession(e) && ok;
    for (const auto& e : r.shoes) ok = s.addShoe(e) && ok;
    for (const auto& e : r.drills) ok = s.addDrill(e) && ok;
    return ok;
}

// Compares kind by kind with EXPECT, so a failure shows which list differs and the remaining lists
// are still checked.
void expectSame(const ProgressRecord& a, const ProgressRecord& b) {
    EXPECT_EQ(a.decisions, b.decisions);
    EXPECT_EQ(a.bets, b.bets);
    EXPECT_EQ(a.sessions, b.sessions);
    EXPECT_EQ(a.shoes, b.shoes);
    EXPECT_EQ(a.drills, b.drills);
}

}  // namespace

TEST(ProgressStore, EveryKindOfEntryRoundTripsThroughTheFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("progress.sqlite");
    const ProgressRecord r = sampleRecord();
    {
        // The inner block destroys the first store before the second one opens, so the entries
        // compared below come from the file and not from memory.
        ProgressStore store(path);
        ASSERT_TRUE(store.open()) << store.takeNotice().toStdString();
        EXPECT_TRUE(store.takeNotice().isEmpty());
        ASSERT_TRUE(addAll(store, r)) << store.lastError().toStdString();
    }
    ProgressStore again(path);
    ASSERT_TRUE(again.open());
    expectSame(again.load(), r);

    // Text that looks like SQL is stored as text, never run.
    DecisionEntry odd{1008, 1, hardRow(12), 2, 0, '\'', ';'};
    ASSERT_TRUE(again.addDecision(odd));
    // This relies on load() giving the new entry last; it has both the latest time (1008) and the
    // latest insertion.
    EXPECT_EQ(again.load().decisions.back(), odd);

    ASSERT_TRUE(again.clear());
    EXPECT_TRUE(again.load().empty());
    // Clearing must empty the tables but leave them usable, so a bet added straight afterwards is
    // the one entry found.
    ASSERT_TRUE(again.addBet({5, 1, 0, 1, 2}));
    EXPECT_EQ(again.load().bets.size(), 1u);
}

TEST(ProgressStore, ADamagedFileIsMovedAsideWithTheDateAndANewRecordWorks) {
    QTemporaryDir dir;
    const QString path = dir.filePath("progress.sqlite");
    // 22 bytes repeated 200 times make 4400 bytes, well past the 100-byte header that SQLite
    // checks first, so the file is refused for its content and not for being short or empty.
    const QByteArray junk = QByteArray("not a database at all\n").repeated(200);
    const QString rules = dir.filePath("bj.rul");
    writeBytes(rules, "the game's own file\r\n");

    // The second pass damages the record again on the same date. The plain dated name is then
    // taken, so the file must go to the name ending in -2 instead of replacing the first one kept.
    for (int n = 1; n <= 2; ++n) {
        writeBytes(path, junk);
        // The date is passed in, which makes the name of the moved file predictable.
        ProgressStore store(path, QStringLiteral("2024-05-01"));
        // open() succeeds even though the file was damaged: by the time it returns, the bad file
        // is out of the way and an empty record is in its place.
        ASSERT_TRUE(store.open()) << store.takeNotice().toStdString();
        const QString aside = dir.filePath(n == 1 ? "progress.sqlite.damaged-2024-05-01"
                                                  : "progress.sqlite.damaged-2024-05-01-2");
        EXPECT_EQ(store.movedAsideTo(), aside);
        EXPECT_EQ(fileBytes(aside), junk);  // kept whole for the player
        const QString notice = store.takeNotice();
        EXPECT_TRUE(notice.contains(QStringLiteral("moved aside"))) << notice.toStdString();
        // SQLite's reason, not run together with Qt's.
        EXPECT_TRUE(notice.contains(QStringLiteral("could not be read (file is not a database)")))
            << notice.toStdString();
        EXPECT_TRUE(notice.contains(aside));
        EXPECT_TRUE(store.takeNotice().isEmpty());  // told once

        ASSERT_TRUE(addAll(store, sampleRecord()));
        expectSame(store.load(), sampleRecord());
    }
    // Moving the record aside must not touch its neighbours in the same folder.
    EXPECT_EQ(fileBytes(rules), QByteArray("the game's own file\r\n"));

    // A good record opens without a word and stays where it is.
    ProgressStore good(path, QStringLiteral("2024-05-02"));
    ASSERT_TRUE(good.open());
    EXPECT_TRUE(good.takeNotice().isEmpty());
    EXPECT_TRUE(good.movedAsideTo().isEmpty());
    // These are the two sample decisions added on the second pass. Those of the first pass were
    // overwritten with junk.
    EXPECT_EQ(good.load().decisions.size(), 2u);
}

TEST(ProgressStore, ATruncatedDatabaseIsMovedAside) {
    QTemporaryDir dir;
    const QString path = dir.filePath("progress.sqlite");
    {
        ProgressStore store(path);
        ASSERT_TRUE(store.open());
        // 3000 rows make the file span many pages, so cutting it in half loses table data while
        // the header at the start stays intact. This damage is harder to notice than a file that
        // is no database at all.
        std::vector<DecisionEntry> many(3000, DecisionEntry{1, 1, hardRow(16), 10, 0, 'H', 'S'});
        ASSERT_TRUE(store.addDecisions(many));
    }
    // A write-ahead log left beside the file could supply the missing pages again, and the cut
    // would then go unnoticed.
    QFile::remove(path + "-wal");
    QFile::remove(path + "-shm");
    QByteArray bytes = fileBytes(path);
    // Above 8192 bytes, the half that is kept still holds more than one whole page at SQLite's
    // default page size of 4096.
    ASSERT_GT(bytes.size(), 8192);
    writeBytes(path, bytes.left(bytes.size() / 2));

    ProgressStore store(path, QStringLiteral("2024-05-01"));
    ASSERT_TRUE(store.open());
    EXPECT_FALSE(store.movedAsideTo().isEmpty());
    // The new record starts empty; rows that might still be readable in the damaged file are not
    // carried over.
    EXPECT_TRUE(store.load().empty());
    EXPECT_TRUE(store.addDecision({2, 1, hardRow(12), 3, 0, 'H', 'H'}));
}

TEST(ProgressStore, AFirstVersionRecordIsUpgradedWithoutLoss) {
    QTemporaryDir dir;
    const QString path = dir.filePath("progress.sqlite");
    {
        // The old record is built through a separate named connection, without ProgressStore,
        // which would create the current tables. The block ends before removeDatabase() because Qt
        // wants no QSqlDatabase or QSqlQuery still using the connection when it is removed.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "v1");
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        // The schema is an array of statements ended by a null pointer.
        for (const char* const* s = kProgressSchemaV1; *s; ++s) ASSERT_TRUE(q.exec(*s));
        // The first value in each row is its id. The shoe rows have no number of checks and the
        // drill row has no source, so the upgrade has to supply both. The version mark comes last.
        const char* rows[] = {
            "INSERT INTO decisions VALUES (1, 1000, 1, 36, 10, -3, 'P', 'S')",
            "INSERT INTO bets VALUES (1, 1002, 2, 7, 4, 1)",
            "INSERT INTO sessions VALUES (1, 900, 4600, 30, 41, -12.5)",
            "INSERT INTO counting_shoes VALUES (1, 1004, 2, 2, 104, 61230, -1, 1)",
            "INSERT INTO counting_shoes VALUES (2, 1005, 1, 1, 52, 20000, NULL, NULL)",
            "INSERT INTO counting_shoes VALUES (3, 1006, 1, 1, 52, 21000, 4, 4)",
            "INSERT INTO drill_answers VALUES (1, 1007, 2, 16, 5, 5, 5, 'H', 'H')",
            "PRAGMA user_version = 1",
        };
        for (const char* s : rows) ASSERT_TRUE(q.exec(s)) << s;
        db.close();
    }
    QSqlDatabase::removeDatabase("v1");

    ProgressStore store(path);
    ASSERT_TRUE(store.open()) << store.takeNotice().toStdString();
    EXPECT_TRUE(store.takeNotice().isEmpty());
    EXPECT_TRUE(store.movedAsideTo().isEmpty());
    // The upgrade works out a shoe's checks from its last two values. With -1 and 1 they differ,
    // giving 1 check and 0 right; with 4 and 4 they agree, giving 1 and 1; with NULL there was no
    // check, giving 0 and 0 and both fields unset.
    const ProgressRecord r = store.load();
    EXPECT_EQ(r.decisions, (std::vector<DecisionEntry>{{1000, 1, 36, 10, -3, 'P', 'S'}}));
    EXPECT_EQ(r.bets, (std::vector<BetEntry>{{1002, 2, 7, 4, 1}}));
    EXPECT_EQ(r.sessions, (std::vector<SessionEntry>{{900, 4600, 30, 41, -12.5}}));
    // A first-version shoe's end-of-shoe check becomes its one check.
    EXPECT_EQ(r.shoes, (std::vector<ShoeEntry>{{1004, 2, 2, 104, 61230, 1, 0, -1, 1},
                                               {1005, 1, 1, 52, 20000, 0, 0, {}, {}},
                                               {1006, 1, 1, 52, 21000, 1, 1, 4, 4}}));
    // The old row does not say where the drill's hand came from; it is read back as Borderline.
    EXPECT_EQ(r.drills,
              (std::vector<DrillEntry>{{1007, 2, 16, 5, 5, 5, 'H', 'H', DrillSource::Borderline}}));
    // The upgraded tables must also take new entries, including the fields that the first version
    // lacked.
    ASSERT_TRUE(addAll(store, sampleRecord()));

    ProgressStore reopened(path);
    ASSERT_TRUE(reopened.open());
    // One decision from the old record plus two from the sample make three.
    EXPECT_EQ(reopened.load().decisions.size(), 3u);
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "check");
    db.setDatabaseName(path);
    ASSERT_TRUE(db.open());
    {
        // The query lives in its own block so that it is gone before the connection closes.
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("PRAGMA user_version") && q.next());
        EXPECT_EQ(q.value(0).toInt(), ProgressStore::kSchemaVersion);
    }
    db.close();
    // Assigning an empty QSqlDatabase drops the last handle to the connection, which
    // removeDatabase() needs.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("check");
}

TEST(ProgressStore, ANewerVersionsRecordIsLeftAloneAndNothingIsWritten) {
    QTemporaryDir dir;
    const QString path = dir.filePath("progress.sqlite");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "newer");
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("CREATE TABLE future (x)"));
        // The version number is what marks the file as newer. The unknown table stands for data
        // this program cannot understand and must not lose.
        ASSERT_TRUE(q.exec("PRAGMA user_version = 99"));
        db.close();
    }
    QSqlDatabase::removeDatabase("newer");
    const QByteArray before = fileBytes(path);

    ProgressStore store(path);
    EXPECT_FALSE(store.open());
    EXPECT_TRUE(store.takeNotice().contains(QStringLiteral("newer version")));
    EXPECT_FALSE(store.addDecision({1, 1, hardRow(12), 2, 0, 'H', 'S'}));
    EXPECT_TRUE(store.movedAsideTo().isEmpty());
    // Comparing the whole file also catches changes that leave the tables alone, such as a new
    // version number or journal mode in the header.
    EXPECT_EQ(fileBytes(path), before);
}

TEST(ProgressStore, AFolderThatCannotBeMadeKeepsNoRecordAndSaysSo) {
    QTemporaryDir dir;
    // A plain file stands where the record's folder should be, so the folder cannot be created
    // whatever the user's permissions are.
    writeBytes(dir.filePath("blocker"), "a file, not a folder");
    ProgressStore store(dir.filePath("blocker/progress.sqlite"));
    EXPECT_FALSE(store.open());
    EXPECT_FALSE(store.takeNotice().isEmpty());
    // Adding to a store that failed to open must return false and not crash.
    EXPECT_FALSE(store.addShoe({}));
}

namespace {

// Runs `sql` on the file at `path` outside the store.
void tamper(const QString& path, std::initializer_list<const char*> sql) {
    {
        // The connection's handle and query end with this block, so the name can be removed below
        // and used again by the next call.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "tamper");
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        for (const char* s : sql) ASSERT_TRUE(q.exec(QLatin1String(s))) << s;
        db.close();
    }
    QSqlDatabase::removeDatabase("tamper");
}

// A record holding the sample entries, closed.
void makeRecord(const QString& path) {
    // The store is destroyed on return, which closes the file. Callers rely on that before they
    // alter the file, compare its bytes or change its permissions.
    ProgressStore store(path);
    ASSERT_TRUE(store.open());
    ASSERT_TRUE(addAll(store, sampleRecord()));
}

}  // namespace

// A record of this version whose tables are not this version's is damaged:
// moved aside and said once, not refused at every start.
TEST(ProgressStore, ARecordOfThisVersionWithAWrongTableIsMovedAsideOnce) {
    QTemporaryDir dir;
    const QString path = dir.filePath("progress.sqlite");
    makeRecord(path);
    // The version number stays current, so no upgrade runs and the wrong table has to be found by
    // looking at its columns. The new table has id and time, which makes seat the first column
    // missed.
    tamper(path, {"DROP TABLE bets", "CREATE TABLE bets (id INTEGER PRIMARY KEY, time INTEGER)"});
    {
        ProgressStore store(path, QStringLiteral("2024-05-01"));
        ASSERT_TRUE(store.open()) << store.takeNotice().toStdString();
        const QString notice = store.takeNotice();
        EXPECT_TRUE(notice.contains("could not be read (its table bets has no column seat)"))
            << notice.toStdString();
        EXPECT_EQ(store.movedAsideTo(), path + ".damaged-2024-05-01");
        // The fresh record has a proper bets table again, so the kind of entry that was broken can
        // be stored.
        EXPECT_TRUE(store.addBet({5, 1, 0, 1, 2}));
    }
    ProgressStore next(path);
    // The next start finds the replacement record, says nothing and still has the bet.
    ASSERT_TRUE(next.open());
    EXPECT_TRUE(next.takeNotice().isEmpty());
    EXPECT_EQ(next.load().bets.size(), 1u);
}

// A version no program writes (below zero) says what is wrong and leaves
// the record, which may be whole, where it is.
TEST(ProgressStore, ARecordMarkedWithANegativeVersionIsLeftAlone) {
    QTemporaryDir dir;
    const QString path = dir.filePath("progress.sqlite");
    makeRecord(path);
    tamper(path, {"PRAGMA user_version = -5"});
    const QByteArray before = fileBytes(path);
    ProgressStore store(path);
    EXPECT_FALSE(store.open());
    const QString notice = store.takeNotice();
    EXPECT_TRUE(notice.contains("is marked with version -5, which no version"))
        << notice.toStdString();
    // Empty brackets would mean that the message left room for a database error when there was
    // none to report.
    EXPECT_FALSE(notice.contains("()")) << notice.toStdString();
    EXPECT_TRUE(store.movedAsideTo().isEmpty());
    EXPECT_FALSE(store.addDecision({1, 1, hardRow(12), 2, 0, 'H', 'S'}));
    EXPECT_EQ(fileBytes(path), before);
    // The folder listing shows that no moved copy, log or other file was left beside the record.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"progress.sqlite"});
}

// A whole record the player may read but not write (the file, or the folder
// it is in): shown as it is, said once, nothing recorded and nothing
// written, neither into it nor beside it.
TEST(ProgressRecorder, ARecordThatCannotBeWrittenIsShownAndNothingIsRecorded) {
    // The first pass makes the file read-only in a folder open to everyone (0777). The second
    // takes write permission from the folder (0555), where SQLite could not create its side files.
    for (const bool lockedFolder : {false, true}) {
        QTemporaryDir dir;
        const QString path = dir.filePath("progress.sqlite");
        makeRecord(path);
        // No log may exist beforehand, so that one found at the end must have come from the
        // read-only session.
        ASSERT_FALSE(QFile::exists(path + "-wal"));
        ASSERT_TRUE(QFile::setPermissions(
            path, lockedFolder ? QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther
                               : QFile::ReadOwner | QFile::ReadOther));
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), lockedFolder ? 0555 : 0777),
                  0);
        const QByteArray before = fileBytes(path);

        // The checks inside add up what test::check returns, and the sum comes back as a single
        // number to assert on out here. Zero means that all of them passed.
        const int failures = test::asPlainUser([&] {
            msgbox::log().clear();
            ProgressRecorder rec(path);
            rec.open(nullptr);
            const QStringList said = msgbox::log();
            int f =
                test::check(said.size() == 1 && said[0].contains("can be read but not written") &&
                                said[0].contains("nothing is recorded this time"),
                            "said once: " + said.join('|').toStdString());
            ProgressStore* store = rec.store();
            // The checks below use the store, so the run ends here when there is none.
            if (!store) return f + test::check(false, "the record is shown");
            f += test::check(store->isReadOnly(), "read only");
            const ProgressRecord r = sampleRecord();
            const ProgressRecord shown = store->load();
            f += test::check(shown.decisions == r.decisions && shown.drills == r.drills &&
                                 shown.shoes == r.shoes,
                             "the entries are shown");
            // The game and the drill report as usual. Each report must be dropped without an error
            // or a message, as the unchanged entry count and log size show.
            rec.gameStarted();
            rec.moveJudged({1, hardRow(16), 10, 2, Move::Hit, Move::Stand});
            rec.betJudged({1, 2, 3, 1});
            rec.gameEnded({12, 14, -35});
            rec.drillAnswered({0, 1, 14, 9, pairRow(11), 9, 'P', 'P', DrillSource::WeakHands});
            f += test::check(store->load().decisions.size() == r.decisions.size(), "nothing added");
            f += test::check(msgbox::log().size() == 1,
                             "no more messages: " + msgbox::log().join('|').toStdString());
            f += test::check(!store->clear(), "clearing is refused");
            return f;
        });
        ::chmod(QFile::encodeName(dir.path()).constData(), 0700);
        // The folder has its write permission back by now, which QTemporaryDir needs to remove it.
        EXPECT_EQ(failures, 0) << (lockedFolder ? "folder" : "file") << " cannot be written";
        EXPECT_EQ(fileBytes(path), before);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{"progress.sqlite"});
    }
}

// A data folder that can only be read is said once at start, the practice
// record with it: the record there is shown without a second message, and
// where there is none, none is made and nothing more is said.
TEST(ProgressRecorder, AReadOnlyDataFolderIsSaidOnceWithTheRecordInIt) {
    // The working folder belongs to the whole process, so it is saved here and restored at the end
    // of each pass, before the temporary folder is deleted.
    const QString cwd = QDir::currentPath();
    for (const bool withRecord : {true, false}) {
        QTemporaryDir tmp;
        ::chmod(QFile::encodeName(tmp.path()).constData(), 0755);
        const QString home = tmp.filePath("home");
        const QString shipped = test::shippedFolderIn(tmp);
        ASSERT_FALSE(shipped.isEmpty());
        // HOME is changed just long enough to learn where the data folder lies under the temporary
        // home, then put back.
        const QByteArray oldHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(home));
        const QString data = dataFolder();
        qputenv("HOME", oldHome);
        // Stops the test before it prepares a folder or changes permissions outside the temporary
        // home.
        ASSERT_TRUE(data.startsWith(home)) << data.toStdString();
        ASSERT_TRUE(prepareDataFolder(data, shipped).isEmpty());
        QDir::setCurrent(tmp.path());
        if (withRecord) makeRecord(QDir(data).filePath("progress.sqlite"));
        // Walks up from the data folder to the home folder, making each level passable for another
        // user. The loop ends once the path no longer starts with the home folder.
        for (QString d = data; d.startsWith(home); d = QFileInfo(d).path())
            ::chmod(QFile::encodeName(d).constData(), 0755);
        ::chmod(QFile::encodeName(data).constData(), 0555);
        const QStringList before = QDir(data).entryList(QDir::Files | QDir::Hidden);

        const int failures = test::asPlainUser([&] {
            msgbox::log().clear();
            // HOME is set again because both dataFolder() and the recorder, made here without a
            // path, have to find the temporary data folder.
            qputenv("HOME", QFile::encodeName(home));
            // The folders are checked before the recorder opens, as at program start. Their notice
            // already mentions the practice record, so the recorder must add no message of its
            // own.
            const StartFolders folders(dataFolder(), shipped);
            const std::string notice = folders.notice().toStdString();
            int f = test::check(notice.find("cannot be written") != std::string::npos &&
                                    notice.find("practice record") != std::string::npos,
                                "the notice names the record: " + notice);
            ProgressRecorder rec;
            rec.open(nullptr);
            f += test::check(msgbox::log().isEmpty(),
                             "nothing more said: " + msgbox::log().join('|').toStdString());
            if (withRecord)
                f += test::check(rec.store() && rec.store()->isReadOnly() &&
                                     rec.store()->load().decisions == sampleRecord().decisions,
                                 "the record is shown");
            else
                f += test::check(!rec.store(), "no record");
            return f;
        });
        ::chmod(QFile::encodeName(data).constData(), 0700);
        EXPECT_EQ(failures, 0) << (withRecord ? "with a record" : "without one");
        // The listing includes hidden files and matches the one taken earlier: no record was made
        // where there was none, and no side file beside an existing one.
        EXPECT_EQ(QDir(data).entryList(QDir::Files | QDir::Hidden), before);
        QDir::setCurrent(cwd);
    }
}

// The program's side: judged moves, bets, games and drills are stamped and
// stored while the record is kept, and nothing is stored once it is off.
TEST(ProgressRecorder, StoresWhatTheGameAndDrillsReportWhileTheRecordIsKept) {
    QTemporaryDir dir;
    // The preference outlives this recorder, so the test sets it at the start and turns it on
    // again at the end.
    preferences::setFlag(preferences::kKeepPracticeRecord, true);
    ProgressRecorder rec(dir.filePath("progress.sqlite"));
    rec.open(nullptr);
    ASSERT_NE(rec.store(), nullptr);
    // Taken before the first report, so the time stamped on each entry can be checked against it
    // without knowing the exact second.
    const int64_t before = ProgressRecorder::now();
    rec.gameStarted();
    rec.moveJudged({1, hardRow(16), 10, 2, Move::Hit, Move::Stand});
    rec.betJudged({1, 2, 3, 1});
    rec.gameEnded({12, 14, -35});
    rec.gameStarted();
    rec.gameEnded({0, 0, 0});  // a game without a round leaves no session
    // The shoe is reported with time 0. The check below that its time is not earlier than `before`
    // shows that the recorder fills it in.
    rec.shoeDealt({0, 1, 1, 52, 30000, 2, 1, 4, 4});
    rec.drillAnswered({0, 1, 14, 9, pairRow(11), 9, 'P', 'P', DrillSource::WeakHands});
    ProgressRecord r = rec.store()->load();
    ASSERT_EQ(r.decisions.size(), 1u);
    EXPECT_GE(r.decisions[0].time, before);
    EXPECT_EQ(r.decisions[0].chosen, 'S');
    // Two games were started and ended, but the second had no rounds, so one session remains.
    ASSERT_EQ(r.sessions.size(), 1u);
    EXPECT_EQ(r.sessions[0].hands, 14);
    EXPECT_EQ(r.bets.size(), 1u);
    ASSERT_EQ(r.shoes.size(), 1u);
    EXPECT_GE(r.shoes[0].time, before);
    EXPECT_EQ(r.drills.size(), 1u);

    preferences::setFlag(preferences::kKeepPracticeRecord, false);
    // The recorder is already open when the preference changes, and this call makes it take up the
    // new value.
    rec.reloadPreference();
    rec.moveJudged({1, hardRow(16), 10, 2, Move::Hit, Move::Stand});
    rec.shoeDealt({0, 1, 1, 52, 30000, 0, 0, {}, {}});
    // The store can still be read with recording off; the counts stay at one because the last two
    // reports were dropped.
    r = rec.store()->load();
    EXPECT_EQ(r.decisions.size(), 1u);
    EXPECT_EQ(r.shoes.size(), 1u);
    preferences::setFlag(preferences::kKeepPracticeRecord, true);
}

// The progress window over a small record: the summary, the weak-cells
// grid with its tooltips, a cell's mistakes, clear only after a yes, and the
// export of one CSV file per kind through the save dialog.
TEST(FrmProgress, ShowsTheRecordAndExportsAndClearsIt) {
    QTemporaryDir dir;
    ProgressStore store(dir.filePath("progress.sqlite"));
    ASSERT_TRUE(store.open());
    ProgressRecord r = sampleRecord();
    // A fixed time one day after the sample drill at 1006 keeps the entries within the last seven
    // days and makes the summary text repeatable.
    const int64_t now = 1006 + kSecondsPerDay;
    ASSERT_TRUE(addAll(store, r));
    FrmProgress w(&store, nullptr, now, 0);
    // The window is a local variable, so deleting itself on close would destroy it a second time.
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_EQ(w.lblSummary->text(), QString::fromStdString(progressSummary(r, now)));

    // The grid row is looked up by the hand it stands for, so the test does not depend on the
    // order of the rows.
    int row8 = -1;
    for (int i = 0; i < kWeakGridRows; ++i)
        if (weakGridRow(i) == pairRow(8)) row8 = i;
    ASSERT_GE(row8, 0);
    // Columns start at kFirstCol, so the dealer's card less that value gives the column.
    const QTableWidgetItem* cell = w.grdWeak->item(row8, 10 - kFirstCol);
    ASSERT_NE(cell, nullptr);
    // The sample has one decision for 8-8 against 10 and it was wrong: 1 of 1 is 100%.
    EXPECT_EQ(cell->text(), "100%");
    EXPECT_EQ(cell->toolTip(), "8-8 against 10: 1 wrong of 1 decision");
    w.showCell(pairRow(8), 10);
    ASSERT_EQ(w.lstMistakes->count(), 1);
    EXPECT_TRUE(w.lstMistakes->item(0)->text().contains("S where P is right"));

    // One name is chosen and the kind is put before its ending, so mine.csv becomes
    // mine-decisions.csv, mine-bets.csv and so on.
    filedialogs::presetAnswers({dir.filePath("mine.csv")});
    w.exportCsv();
    for (const char* kind : {"decisions", "bets", "sessions", "counting", "playingdrill"})
        EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("mine-%1.csv").arg(kind)))) << kind;
    EXPECT_TRUE(fileBytes(dir.filePath("mine-decisions.csv")).startsWith("time,seat,row"));

    msgbox::presetAnswer(QMessageBox::No);
    w.clearRecord();
    // After a No, both decisions are still in the record.
    EXPECT_EQ(store.load().decisions.size(), 2u);
    msgbox::presetAnswer(QMessageBox::Yes);
    w.clearRecord();
    // Ok is preset again so that the Yes does not stay behind as the answer to later questions.
    msgbox::presetAnswer(QMessageBox::Ok);
    EXPECT_TRUE(store.load().empty());
    // The open window refreshes itself after clearing, and its button is disabled because nothing
    // is left to clear.
    EXPECT_EQ(w.lblSummary->text(), "Last 7 days: nothing practised");
    EXPECT_FALSE(w.cmdClear->isEnabled());
}
