#include "ui/progress/progressstore.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QVariant>
#include <atomic>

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
    lastError_ = q.lastError().text();
    return false;
}

int ProgressStore::schemaVersion() {
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next()) {
        lastError_ = q.lastError().text();
        return -1;
    }
    const int version = q.value(0).toInt();
    q.finish();
    return version;
}

// Opens the file and checks that SQLite reads it as a database whose tables
// are whole. Returns false for a file that is not a usable record.
bool ProgressStore::openFile() {
    closeFile();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    db.setDatabaseName(path_);
    if (!db.open()) {
        lastError_ = db.lastError().text();
        return false;
    }
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA quick_check")) || !q.next() ||
        q.value(0).toString() != QLatin1String("ok")) {
        lastError_ =
            q.lastError().isValid() ? q.lastError().text() : QStringLiteral("the file is damaged");
        return false;
    }
    q.finish();  // an unfinished statement would hold a read transaction open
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
    if (!open_) return;
    exec(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"));
    writesSinceCheckpoint_ = 0;
}

bool ProgressStore::open() {
    open_ = false;
    movedAside_.clear();
    const QString dir = QFileInfo(path_).absolutePath();
    if (!QDir().mkpath(dir)) {
        notice_ =
            QStringLiteral("The practice record cannot be kept: the folder %1 cannot be created.")
                .arg(QDir::toNativeSeparators(dir));
        return false;
    }
    bool usable = openFile();
    int version = usable ? schemaVersion() : -1;
    if (usable && version < 0) usable = false;
    if (usable && version > kSchemaVersion) {
        // A newer program's record: kept as it is, and nothing written to it.
        closeFile();
        notice_ = QStringLiteral(
                      "Your practice record %1 was written by a newer version of Larkvale "
                      "BlackJack. It is left as it is, and this version keeps no record.")
                      .arg(QDir::toNativeSeparators(path_));
        return false;
    }
    if (usable) usable = tune() && (version == 0 ? createSchema() : upgradeFrom(version));
    if (!usable) {
        const QString why = lastError_;
        closeFile();
        if (!QFileInfo::exists(path_)) {
            notice_ = QStringLiteral("The practice record %1 cannot be created (%2).")
                          .arg(QDir::toNativeSeparators(path_), why);
            return false;
        }
        if (!moveAside()) {
            notice_ = QStringLiteral(
                          "Your practice record %1 cannot be read (%2), and it cannot be moved "
                          "aside either. No record is kept this time.")
                          .arg(QDir::toNativeSeparators(path_), why);
            return false;
        }
        if (!openFile() || !tune() || !createSchema()) {
            const QString again = lastError_;
            closeFile();
            notice_ = QStringLiteral("The practice record %1 cannot be created (%2).")
                          .arg(QDir::toNativeSeparators(path_), again);
            return false;
        }
        notice_ = QStringLiteral(
                      "Your practice record could not be read (%1). It was moved aside to %2, "
                      "and a new record has been started.")
                      .arg(why, QDir::toNativeSeparators(movedAside_));
    }
    if (!prepare()) {
        closeFile();
        notice_ = QStringLiteral("The practice record %1 cannot be used (%2).")
                      .arg(QDir::toNativeSeparators(path_), lastError_);
        return false;
    }
    open_ = true;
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
        lastError_ = db.lastError().text();
        return false;
    }
    bool ok = true;
    for (const char* const* s = kProgressSchemaV1; ok && *s; ++s) ok = exec(QLatin1String(*s));
    for (const char* const* s = kUpgradeToV2; ok && *s; ++s) ok = exec(QLatin1String(*s));
    ok = ok && exec(QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion));
    if (ok && db.commit()) return true;
    if (ok) lastError_ = db.lastError().text();
    db.rollback();
    return false;
}

bool ProgressStore::upgradeFrom(int version) {
    if (version == kSchemaVersion) return true;
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    if (!db.transaction()) {
        lastError_ = db.lastError().text();
        return false;
    }
    bool ok = true;
    if (version < 2)
        for (const char* const* s = kUpgradeToV2; ok && *s; ++s) ok = exec(QLatin1String(*s));
    ok = ok && exec(QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion));
    if (ok && db.commit()) return true;
    if (ok) lastError_ = db.lastError().text();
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
            lastError_ = s.query->lastError().text();
            return false;
        }
    }
    return true;
}

bool ProgressStore::run(QSqlQuery& q) {
    if (q.exec()) return true;
    lastError_ = q.lastError().text();
    return false;
}

template <class Bind>
bool ProgressStore::write(Bind&& bind) {
    lastError_.clear();
    if (!open_) {
        lastError_ = QStringLiteral("the practice record is not open");
        return false;
    }
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    if (!db.transaction()) {
        lastError_ = db.lastError().text();
        return false;
    }
    if (bind() && db.commit()) {
        // A log left to grow without end: fold it in, rarely.
        if (++writesSinceCheckpoint_ >= kWritesBetweenCheckpoints) checkpoint();
        return true;
    }
    if (lastError_.isEmpty()) lastError_ = db.lastError().text();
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
        q.bindValue(6, optionalInt(e.trueCount));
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
        lastError_ = q.lastError().text();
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
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    if (!db.transaction()) {
        lastError_ = db.lastError().text();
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
