/*
 * Plays one sound at a time from files synthesized at run time. playSound checks the switches,
 * records the id, lets the bank play it and then waits. The bank is made at the first need, and
 * only when an application and an output device exist. Without it the id, the log and the pauses
 * work just the same, so a silent machine keeps the same timing.
 */
#include "ui/presentation/sounds.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QFile>
#include <QMediaDevices>
#include <QPointer>
#include <QSaveFile>
#include <QSoundEffect>
#include <QTemporaryDir>
#include <QUrl>
#include <map>
#include <optional>

#include "core/engine/sounds.h"
#include "ui/presentation/soundsynth.h"
#include "ui/presentation/waiting.h"

namespace korvo {

namespace {

int g_current = 0;

std::function<bool()> g_deviceProbe;
// Empty means not asked yet; a stored false is an answer and is not looked up again.
std::optional<bool> g_deviceFound;

// An output to play on: at least one, and a default the effects go to.
bool audioOutputFound() {
    return !QMediaDevices::audioOutputs().isEmpty() &&
           !QMediaDevices::defaultAudioOutput().isNull();
}

// The sound files, made once per run into a private temporary folder that
// goes away with the program, and one loaded QSoundEffect per id.
class SoundBank : public QObject {
public:
    explicit SoundBank(QObject* parent) : QObject(parent) {
        // Without a folder the bank stays empty and play() finds nothing. A single file that fails
        // costs only its own sound.
        if (!dir_.isValid()) return;
        for (int id = kFirstSound; id <= kLastSound; ++id) {
            const QString path = dir_.filePath(QStringLiteral("%1.wav").arg(id));
            QSaveFile file(path);
            if (!file.open(QIODevice::WriteOnly)) continue;
            file.write(synthesizeSound(id));
            // The file appears under its final name only with the commit, so the effect is given
            // its source afterwards.
            if (!file.commit()) continue;
            auto* effect = new QSoundEffect(this);
            effect->setSource(QUrl::fromLocalFile(path));
            effects_[id] = effect;
        }
    }

    void play(int id) {
        // Comes before the look-up, so an id without an effect still silences the previous sound.
        stop();
        auto it = effects_.find(id);
        if (it == effects_.end()) return;
        playing_ = it->second;
        playing_->play();
    }

    void stop() {
        if (playing_) playing_->stop();
        playing_ = nullptr;
    }

private:
    QTemporaryDir dir_;
    std::map<int, QSoundEffect*> effects_;
    QSoundEffect* playing_ = nullptr;
};

// Becomes null when the application deletes the bank, so no dangling pointer is used.
QPointer<SoundBank> g_bank;

SoundBank* bank() {
    if (!g_bank && QCoreApplication::instance() && soundDeviceAvailable())
        g_bank = new SoundBank(QCoreApplication::instance());
    return g_bank;
}

}  // namespace

bool soundDeviceAvailable() {
    if (!g_deviceFound) {
        // Too early to tell: false is returned but not stored, so a later call still makes the
        // real look-up.
        if (!g_deviceProbe && !QCoreApplication::instance()) return false;
        g_deviceFound = g_deviceProbe ? g_deviceProbe() : audioOutputFound();
    }
    return *g_deviceFound;
}

void setSoundDeviceProbe(std::function<bool()> probe) {
    g_deviceProbe = std::move(probe);
    g_deviceFound.reset();
}

QString noSoundDeviceNote() {
    return QStringLiteral(
        "No sound device was found, so the game is silent. The choice is kept for when "
        "there is one.");
}

void preloadSounds() {
    bank();
}

void stopSound() {
    // Uses g_bank rather than bank(), so that stopping does not first synthesize all the sounds.
    if (g_bank) g_bank->stop();
    g_current = 0;
    soundLog().append(0);
}

bool playSound(int id, double pauseTenths, const GameSettings* switches) {
    if (id == kSoundStop) {
        stopSound();
        return true;
    }
    // A sound switched off leaves no trace in the log or in currentSound().
    if (switches && !soundSwitchedOn(id, *switches)) return true;
    if (id >= kFirstSound && id <= kLastSound) {
        g_current = id;
        soundLog().append(id);
        if (SoundBank* b = bank()) b->play(id);
    }
    // An id outside the range plays nothing, but its pause is still kept.
    return waitTenths(pauseTenths);
}

int currentSound() {
    return g_current;
}

QList<int>& soundLog() {
    static QList<int> log;
    return log;
}

}  // namespace korvo
