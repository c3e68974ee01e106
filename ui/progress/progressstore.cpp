#include "ui/progress/progressstore.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QUrl>
#include <QVariant>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <initializer_list>

#include <unistd.h>

namespace korvo {

const char* const kProgressSchemaV1[] = {
    "CREATE TABLE decisions (id INTEGER PRIMARY KEY, time INTEGER NOT NULL, seat INTEGER NOT "
    "NULL, row INTEGER NOT NULL, up_card INTEGER NOT NULL, running_count INTEGER NOT NULL, "
    "right_move TEXT NOT NULL, chosen_move TEXT NOT NULL)",
    "CREATE TABLE bets (id INTEGER PRIMARY KEY, time INTEGER NOT NULL, seat INTEGER NOT NULL, "
    "running_count INTEGER NOT NULL, right_units INTEGER NOT NULL, chosen_units INTEGER NOT "
    "NULL)",
    "CREATE TABLE sessions (id INTEGER PRIMARY KEY, start_time INTEGER NOT NULL, end_time "
    "INTEGER NOT NULL, rounds INTEGER NOT NULL, hands INTEGER NOT NULL, bankroll_change REAL NOT "
    "NULL)",
    // true_count holds the right running count of the end of the shoe; the
    // column keeps its first name so that records already written still read.
    "CREATE TABLE counting_shoes (id INTEGER PRIMARY KEY, time INTEGER NOT NULL, decks INTEGER "
    "NOT NULL, cards_per_hit INTEGER NOT NULL, cards_dealt INTEGER NOT NULL, elapsed_ms INTEGER "
    "NOT NULL, count_answer INTEGER, true_count INTEGER)",
    "CREATE TABLE drill_answers (id INTEGER PRIMARY KEY, time INTEGER NOT NULL, card1 INTEGER "
    "NOT NULL, card2 INTEGER NOT NULL, up_card_id INTEGER NOT NULL, row INTEGER NOT NULL, "
    "up_card INTEGER NOT NULL, right_answer TEXT NOT NULL, answer TEXT NOT NULL)",
    nullptr,
};

namespace {
// Version 1 to 2: the checks of a shoe (the end-of-shoe check of a version 1
// shoe becomes its one check), where a drill's hand came from, and indexes.
const char* const kUpgradeToV2[] = {
    "ALTER TABLE counting_shoes ADD COLUMN checks INTEGER NOT NULL DEFAULT 0",
    "ALTER TABLE counting_shoes ADD COLUMN checks_right INTEGER NOT NULL DEFAULT 0",
    "UPDATE counting_shoes SET checks = 1, checks_right = (count_answer = true_count) WHERE "
    "count_answer IS NOT NULL AND true_count IS NOT NULL",
    "ALTER TABLE drill_answers ADD COLUMN source INTEGER NOT NULL DEFAULT 0",
    "CREATE INDEX decisions_time ON decisions(time)",
    "CREATE INDEX bets_time ON bets(time)",
    "CREATE INDEX counting_shoes_time ON counting_shoes(time)",
    "CREATE INDEX drill_answers_time ON drill_answers(time)",
    nullptr,
};

const char* const kTables[] = {"decisions", "bets", "sessions", "counting_shoes", "drill_answers"};

// SQLite's own words for what went wrong ("file is not a database"), or
// Qt's when SQLite gave none, never the two run together.
QString reason(const QSqlError& e) {
    const QString database = e.databaseText().trimmed();
    if (!database.isEmpty()) return database;
    const QString driver = e.driverText().trimmed();
    return driver.isEmpty() ? QStringLiteral("no reason given") : driver;
}

// The columns of each table this version reads and writes.
struct TableColumns {
    const char* table;
    std::initializer_list<const char*> columns;
};
const TableColumns kColumns[] = {
    {"decisions", {"time", "seat", "row", "up_card", "running_count", "right_move", "chosen_move"}},
    {"bets", {"time", "seat", "running_count", "right_units", "chosen_units"}},
    {"sessions", {"start_time", "end_time", "rounds", "hands", "bankroll_change"}},
    {"counting_shoes",
     {"time", "decks", "cards_per_hit", "cards_dealt", "elapsed_ms", "count_answer", "true_count",
      "checks", "checks_right"}},
    {"drill_answers",
     {"time", "card1", "card2", "up_card_id", "row", "up_card", "right_answer", "answer",
      "source"}},
};

// Why the record cannot be written, by the system's own test of the file and
// of its folder (SQLite writes its log beside the file); empty when it can.
QString whyUnwritable(const QString& path) {
    const QString dir = QFileInfo(path).absolutePath();
    for (const QString& p : {dir, path}) {
        if (p == path && !QFileInfo::exists(path)) continue;
        if (::access(QFile::encodeName(p).constData(), W_OK) != 0)
            return QString::fromLocal8Bit(std::strerror(errno));
    }
    return {};
}

// A record of a version this one cannot read: a newer program's, or one
// marked with a version no program writes (below zero). Either is kept as
// it is, since its entries may be whole.
QString foreignVersionNotice(const QString& shown, int version) {
    if (version > ProgressStore::kSchemaVersion)
        return QStringLiteral(
                   "Your practice record %1 was written by a newer version of Larkvale BlackJack. "
                   "It is left as it is, and this version keeps no record.")
            .arg(shown);
    return QStringLiteral(
               "Your practice record %1 is marked with version %2, which no version of Larkvale "
               "BlackJack writes, so it cannot be read. It is left as it is, and no record is kept "
               "until it is moved away or deleted.")
        .arg(shown)
        .arg(version);
}

// Why a write or a clear is refused on a record opened for reading only.
const QString kReadOnlyReason = QStringLiteral("the practice record can only be read this time");

QString connectionName() {
    static std::atomic<int> counter{0};
    return QStringLiteral("korvo-progress-%1").arg(++counter);
}

QString moveText(char m) {
    return QString(QChar::fromLatin1(m));
}
char moveCode(const QVariant& v) {
    const QString s = v.toString();
    return s.isEmpty() ? 0 : s.at(0).toLatin1();
}
QVariant optionalInt(const std::optional<int>& v) {
    return v ? QVariant(*v) : QVariant(QMetaType::fromType<int>());
}
std::optional<int> toOptional(const QVariant& v) {
    if (v.isNull()) return std::nullopt;
    return v.toInt();
}
}  // namespace

ProgressStore::ProgressStore(const QString& path, const QString& today)
    : path_(path), today_(today), connection_(connectionName()) {}

ProgressStore::~ProgressStore() {
    checkpoint();
    closeFile();
}

QString ProgressStore::takeNotice() {
    QString n = notice_;
    notice_.clear();
    return n;
}

void ProgressStore::closeFile() {
    insDecision_.reset();
    insBet_.reset();
    insSession_.reset();
    insShoe_.reset();
    insDrill_.reset();
    open_ = false;
    if (QSqlDatabase::contains(connection_)) {
        {
            QSqlDatabase db = QSqlDatabase::database(connection_, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(connection_);
    }
}

bool ProgressStore::exec(const QString& sql) {
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    if (q.exec(sql)) return true;
    lastError_ = reason(q.lastError());
    return false;
}

std::optional<int> ProgressStore::schemaVersion() {
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next()) {
        lastError_ = reason(q.lastError());
        return std::nullopt;
    }
    const int version = q.value(0).toInt();
    q.finish();
    return version;
}

// Opens the file and checks that SQLite reads it as a database whose tables
// are whole. Returns false for a file that is not a usable record. For
// reading only, the file is opened so that nothing is written beside it
// either: as unchanging, unless a log left by a program that ended half-way
// holds entries, which only a reader that shares it can see.
bool ProgressStore::openFile(bool readOnly) {
    closeFile();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    if (readOnly) {
        const bool log = QFileInfo(path_ + QStringLiteral("-wal")).size() > 0;
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
        db.setDatabaseName(
            QUrl::fromLocalFile(QFileInfo(path_).absoluteFilePath()).toString(QUrl::FullyEncoded) +
            (log ? QStringLiteral("?mode=ro") : QStringLiteral("?immutable=1")));
    } else {
        db.setDatabaseName(path_);
    }
    if (!db.open()) {
        lastError_ = reason(db.lastError());
        return false;
    }
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA quick_check")) || !q.next() ||
        q.value(0).toString() != QLatin1String("ok")) {
        lastError_ =
            q.lastError().isValid() ? reason(q.lastError()) : QStringLiteral("the file is damaged");
        return false;
    }
    q.finish();  // an unfinished statement would hold a read transaction open
    return true;
}

// Whether every table this version uses is there with its columns; a file
// of the right version whose tables are not is damaged.
bool ProgressStore::checkTables() {
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    for (const TableColumns& t : kColumns) {
        if (!q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(QLatin1String(t.table)))) {
            lastError_ = reason(q.lastError());
            return false;
        }
        QStringList have;
        while (q.next()) have << q.value(1).toString();
        if (have.isEmpty()) {
            lastError_ = QStringLiteral("it has no table %1").arg(QLatin1String(t.table));
            return false;
        }
        for (const char* c : t.columns)
            if (!have.contains(QLatin1String(c))) {
                lastError_ = QStringLiteral("its table %1 has no column %2")
                                 .arg(QLatin1String(t.table), QLatin1String(c));
                return false;
            }
    }
    q.finish();
    return true;
}

// WAL with normal syncing: a commit writes to the log without waiting for
// the disk, so a recorded decision costs microseconds; a power cut can lose
// the last moments of the record, never damage it. Set only on a record of
// our own version, since it changes the file's header. The log is folded
// into the file by checkpoint() at moments that animate nothing (a game or a
// shoe ended, the record closed), never in the middle of a round.
bool ProgressStore::tune() {
    return exec(QStringLiteral("PRAGMA journal_mode=WAL")) &&
           exec(QStringLiteral("PRAGMA synchronous=NORMAL")) &&
           exec(QStringLiteral("PRAGMA wal_autocheckpoint=0"));
}

void ProgressStore::checkpoint() {
    if (!open_ || readOnly_) return;
    exec(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"));
    writesSinceCheckpoint_ = 0;
}

bool ProgressStore::open() {
    open_ = false;
    readOnly_ = false;
    opening_ = Opening::Other;
    movedAside_.clear();
    lastError_.clear();
    const QString shown = QDir::toNativeSeparators(path_);
    const auto cannotCreate = [&](const QString& why) {
        notice_ = QStringLiteral("The practice record %1 cannot be created (%2).").arg(shown, why);
        return false;
    };
    const QString dir = QFileInfo(path_).absolutePath();
    if (!QDir().mkpath(dir)) {
        opening_ = Opening::CannotCreate;
        notice_ =
            QStringLiteral("The practice record cannot be kept: the folder %1 cannot be created.")
                .arg(QDir::toNativeSeparators(dir));
        return false;
    }
    if (const QString why = whyUnwritable(path_); !why.isEmpty()) {
        if (QFileInfo::exists(path_)) return openReadOnly(why);
        opening_ = Opening::CannotCreate;
        return cannotCreate(why);
    }
    bool usable = openFile();
    const std::optional<int> version = usable ? schemaVersion() : std::nullopt;
    usable = usable && version;
    if (usable && (*version > kSchemaVersion || *version < 0)) {
        // A newer program's record, or one of a version no program writes:
        // kept as it is, and nothing written to it.
        closeFile();
        notice_ = foreignVersionNotice(shown, *version);
        return false;
    }
    if (usable)
        usable =
            tune() && (*version == 0 ? createSchema() : upgradeFrom(*version)) && checkTables();
    if (!usable) {
        const QString why =
            lastError_.isEmpty() ? QStringLiteral("the file is damaged") : lastError_;
        closeFile();
        if (!QFileInfo::exists(path_)) {
            opening_ = Opening::CannotCreate;
            return cannotCreate(why);
        }
        if (!moveAside()) {
            notice_ = QStringLiteral(
                          "Your practice record %1 cannot be read (%2), and it cannot be moved "
                          "aside either. No record is kept this time.")
                          .arg(shown, why);
            return false;
        }
        if (!openFile() || !tune() || !createSchema()) {
            const QString again = lastError_;
            closeFile();
            return cannotCreate(again);
        }
        notice_ = QStringLiteral(
                      "Your practice record could not be read (%1). It was moved aside to %2, "
                      "and a new record has been started.")
                      .arg(why, QDir::toNativeSeparators(movedAside_));
    }
    if (!prepare()) {
        closeFile();
        notice_ =
            QStringLiteral("The practice record %1 cannot be used (%2).").arg(shown, lastError_);
        return false;
    }
    if (notice_.isEmpty()) opening_ = Opening::Fine;
    open_ = true;
    return true;
}

// A record that cannot be written: shown as it is when it can be read as
// this version's record, and nothing is written to it or beside it.
bool ProgressStore::openReadOnly(const QString& why) {
    const QString shown = QDir::toNativeSeparators(path_);
    const std::optional<int> version = openFile(true) ? schemaVersion() : std::nullopt;
    if (!version || (*version == kSchemaVersion && !checkTables())) {
        const QString damage =
            lastError_.isEmpty() ? QStringLiteral("the file is damaged") : lastError_;
        closeFile();
        notice_ = QStringLiteral(
                      "Your practice record %1 cannot be read (%2), and it cannot be written "
                      "(%3), so it is left as it is. No record is kept this time.")
                      .arg(shown, damage, why);
        return false;
    }
    if (*version != kSchemaVersion) {
        closeFile();
        notice_ = *version > kSchemaVersion || *version < 0
                      ? foreignVersionNotice(shown, *version)
                      : QStringLiteral(
                            "Your practice record %1 cannot be written (%2), so it cannot be "
                            "brought up to this version's form. It is left as it is, and no record "
                            "is kept this time.")
                            .arg(shown, why);
        return false;
    }
    readOnly_ = true;
    open_ = true;
    opening_ = Opening::ReadOnly;
    notice_ = QStringLiteral(
                  "Your practice record %1 can be read but not written (%2). It is shown as it "
                  "is, and nothing is recorded this time.")
                  .arg(shown, why);
    return true;
}

// Renames the file (and its write-ahead log, if any) to
// "progress.sqlite.damaged-2024-05-01", with "-2", "-3" ... when a file of
// that name is already there.
bool ProgressStore::moveAside() {
    const QString date = today_.isEmpty() ? QDate::currentDate().toString(Qt::ISODate) : today_;
    const QString base = path_ + QStringLiteral(".damaged-") + date;
    QString target = base;
    for (int n = 2; QFileInfo::exists(target) || QFileInfo::exists(target + "-wal"); ++n)
        target = base + QStringLiteral("-%1").arg(n);
    if (!QFile::rename(path_, target)) return false;
    for (const char* suffix : {"-wal", "-shm"}) {
        const QString side = path_ + QLatin1String(suffix);
        if (QFileInfo::exists(side) && !QFile::rename(side, target + QLatin1String(suffix)))
            QFile::remove(side);  // a log without its database is of no use
    }
    movedAside_ = target;
    return true;
}

bool ProgressStore::createSchema() {
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    if (!db.transaction()) {
        lastError_ = reason(db.lastError());
        return false;
    }
    bool ok = true;
    for (const char* const* s = kProgressSchemaV1; ok && *s; ++s) ok = exec(QLatin1String(*s));
    for (const char* const* s = kUpgradeToV2; ok && *s; ++s) ok = exec(QLatin1String(*s));
    ok = ok && exec(QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion));
    if (ok && db.commit()) return true;
    if (ok) lastError_ = reason(db.lastError());
    db.rollback();
    return false;
}

bool ProgressStore::upgradeFrom(int version) {
    if (version == kSchemaVersion) return true;
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    if (!db.transaction()) {
        lastError_ = reason(db.lastError());
        return false;
    }
    bool ok = true;
    if (version < 2)
        for (const char* const* s = kUpgradeToV2; ok && *s; ++s) ok = exec(QLatin1String(*s));
    ok = ok && exec(QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion));
    if (ok && db.commit()) return true;
    if (ok) lastError_ = reason(db.lastError());
    db.rollback();
    return false;
}

bool ProgressStore::prepare() {
    const QSqlDatabase db = QSqlDatabase::database(connection_, false);
    struct Statement {
        std::unique_ptr<QSqlQuery>& query;
        const char* sql;
    };
    const Statement statements[] = {
        {insDecision_,
         "INSERT INTO decisions (time, seat, row, up_card, running_count, right_move, "
         "chosen_move) VALUES (?, ?, ?, ?, ?, ?, ?)"},
        {insBet_,
         "INSERT INTO bets (time, seat, running_count, right_units, chosen_units) VALUES (?, ?, "
         "?, ?, ?)"},
        {insSession_,
         "INSERT INTO sessions (start_time, end_time, rounds, hands, bankroll_change) VALUES (?, "
         "?, ?, ?, ?)"},
        {insShoe_,
         "INSERT INTO counting_shoes (time, decks, cards_per_hit, cards_dealt, elapsed_ms, "
         "count_answer, true_count, checks, checks_right) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"},
        {insDrill_,
         "INSERT INTO drill_answers (time, card1, card2, up_card_id, row, up_card, right_answer, "
         "answer, source) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"},
    };
    for (const Statement& s : statements) {
        s.query = std::make_unique<QSqlQuery>(db);
        if (!s.query->prepare(QLatin1String(s.sql))) {
            lastError_ = reason(s.query->lastError());
            return false;
        }
    }
    return true;
}

bool ProgressStore::run(QSqlQuery& q) {
    if (q.exec()) return true;
    lastError_ = reason(q.lastError());
    return false;
}

template <class Bind>
bool ProgressStore::write(Bind&& bind) {
    lastError_.clear();
    if (!open_) {
        lastError_ = QStringLiteral("the practice record is not open");
        return false;
    }
    if (readOnly_) {
        lastError_ = kReadOnlyReason;
        return false;
    }
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    if (!db.transaction()) {
        lastError_ = reason(db.lastError());
        return false;
    }
    if (bind() && db.commit()) {
        // A log left to grow without end: fold it in, rarely.
        if (++writesSinceCheckpoint_ >= kWritesBetweenCheckpoints) checkpoint();
        return true;
    }
    if (lastError_.isEmpty()) lastError_ = reason(db.lastError());
    db.rollback();
    return false;
}

namespace {
void bindDecision(QSqlQuery& q, const DecisionEntry& e) {
    q.bindValue(0, qint64(e.time));
    q.bindValue(1, e.seat);
    q.bindValue(2, e.row);
    q.bindValue(3, e.upCard);
    q.bindValue(4, e.runningCount);
    q.bindValue(5, moveText(e.right));
    q.bindValue(6, moveText(e.chosen));
}
}  // namespace

bool ProgressStore::addDecision(const DecisionEntry& e) {
    return write([&] {
        bindDecision(*insDecision_, e);
        return run(*insDecision_);
    });
}

bool ProgressStore::addDecisions(const std::vector<DecisionEntry>& entries) {
    return write([&] {
        for (const DecisionEntry& e : entries) {
            bindDecision(*insDecision_, e);
            if (!run(*insDecision_)) return false;
        }
        return true;
    });
}

bool ProgressStore::addBet(const BetEntry& e) {
    return write([&] {
        QSqlQuery& q = *insBet_;
        q.bindValue(0, qint64(e.time));
        q.bindValue(1, e.seat);
        q.bindValue(2, e.runningCount);
        q.bindValue(3, e.rightUnits);
        q.bindValue(4, e.chosenUnits);
        return run(q);
    });
}

bool ProgressStore::addSession(const SessionEntry& e) {
    const bool ok = write([&] {
        QSqlQuery& q = *insSession_;
        q.bindValue(0, qint64(e.start));
        q.bindValue(1, qint64(e.end));
        q.bindValue(2, e.rounds);
        q.bindValue(3, e.hands);
        q.bindValue(4, e.bankrollChange);
        return run(q);
    });
    if (ok) checkpoint();
    return ok;
}

bool ProgressStore::addShoe(const ShoeEntry& e) {
    const bool ok = write([&] {
        QSqlQuery& q = *insShoe_;
        q.bindValue(0, qint64(e.time));
        q.bindValue(1, e.decks);
        q.bindValue(2, e.cardsPerHit);
        q.bindValue(3, e.cardsDealt);
        q.bindValue(4, qint64(e.elapsedMs));
        q.bindValue(5, optionalInt(e.answer));
        q.bindValue(6, optionalInt(e.rightCount));
        q.bindValue(7, e.checks);
        q.bindValue(8, e.checksRight);
        return run(q);
    });
    if (ok) checkpoint();
    return ok;
}

bool ProgressStore::addDrill(const DrillEntry& e) {
    return write([&] {
        QSqlQuery& q = *insDrill_;
        q.bindValue(0, qint64(e.time));
        q.bindValue(1, e.card1);
        q.bindValue(2, e.card2);
        q.bindValue(3, e.upCardId);
        q.bindValue(4, e.row);
        q.bindValue(5, e.upCard);
        q.bindValue(6, moveText(e.right));
        q.bindValue(7, moveText(e.given));
        q.bindValue(8, static_cast<int>(e.source));
        return run(q);
    });
}

ProgressRecord ProgressStore::load() {
    ProgressRecord r;
    if (!open_) return r;
    const QSqlDatabase db = QSqlDatabase::database(connection_, false);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    auto select = [&](const char* sql) {
        if (q.exec(QLatin1String(sql))) return true;
        lastError_ = reason(q.lastError());
        return false;
    };
    if (select("SELECT time, seat, row, up_card, running_count, right_move, chosen_move FROM "
               "decisions ORDER BY time, id"))
        while (q.next())
            r.decisions.push_back({q.value(0).toLongLong(), q.value(1).toInt(), q.value(2).toInt(),
                                   q.value(3).toInt(), q.value(4).toInt(), moveCode(q.value(5)),
                                   moveCode(q.value(6))});
    if (select("SELECT time, seat, running_count, right_units, chosen_units FROM bets ORDER BY "
               "time, id"))
        while (q.next())
            r.bets.push_back({q.value(0).toLongLong(), q.value(1).toInt(), q.value(2).toInt(),
                              q.value(3).toInt(), q.value(4).toInt()});
    if (select("SELECT start_time, end_time, rounds, hands, bankroll_change FROM sessions ORDER "
               "BY start_time, id"))
        while (q.next())
            r.sessions.push_back({q.value(0).toLongLong(), q.value(1).toLongLong(),
                                  q.value(2).toInt(), q.value(3).toInt(), q.value(4).toDouble()});
    if (select("SELECT time, decks, cards_per_hit, cards_dealt, elapsed_ms, checks, checks_right, "
               "count_answer, true_count FROM counting_shoes ORDER BY time, id"))
        while (q.next())
            r.shoes.push_back({q.value(0).toLongLong(), q.value(1).toInt(), q.value(2).toInt(),
                               q.value(3).toInt(), q.value(4).toLongLong(), q.value(5).toInt(),
                               q.value(6).toInt(), toOptional(q.value(7)), toOptional(q.value(8))});
    if (select("SELECT time, card1, card2, up_card_id, row, up_card, right_answer, answer, source "
               "FROM drill_answers ORDER BY time, id"))
        while (q.next())
            r.drills.push_back(
                {q.value(0).toLongLong(), q.value(1).toInt(), q.value(2).toInt(),
                 q.value(3).toInt(), q.value(4).toInt(), q.value(5).toInt(), moveCode(q.value(6)),
                 moveCode(q.value(7)),
                 q.value(8).toInt() == 1 ? DrillSource::WeakHands : DrillSource::Borderline});
    return r;
}

bool ProgressStore::clear() {
    if (!open_) return false;
    if (readOnly_) {
        lastError_ = kReadOnlyReason;
        return false;
    }
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    if (!db.transaction()) {
        lastError_ = reason(db.lastError());
        return false;
    }
    bool ok = true;
    for (const char* table : kTables)
        ok = ok && exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    if (!ok || !db.commit()) {
        db.rollback();
        return false;
    }
    // The cleared entries leave the file too, not only the tables.
    exec(QStringLiteral("VACUUM"));
    exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    return true;
}

}  // namespace korvo
