// The simulator window's results and risk panel: its three settings, each
// seat's figures, and "Use this ramp".
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QToolTip>
#include <QVBoxLayout>

#include "core/formats/itemform.h"
#include "ui/common/msgbox.h"
#include "ui/common/preferences.h"
#include "ui/simulator/frmsimulate.h"

namespace korvo {

// Places everything from the geometry of grdSim and the top edge of cmdCharts, so both must exist
// and stand in place before this runs. The three fields stay empty until showRiskSettings fills
// them, and lblPrecision until showPrecision sets its text.
void FrmSimulate::buildRiskPanel() {
    constexpr int kPanelWidth = 250;
    const QRect g = grdSim->geometry();
    // Beside the grid, down to the charts button: the three settings of the
    // risk figures, then each seat's results and risk. Three seats need
    // more room than that: it scrolls.
    const int left = g.right() + 12;
    int top = g.top();
    // Makes one row and moves `top`, captured by reference, down by 24 for the next, so the order
    // of the calls is the order on screen. The buddy link lets the & letter in a caption move the
    // focus to its field.
    auto setting = [&](const char* name, const QString& caption, const QString& tip) {
        auto* label = new QLabel(caption, body_);
        label->setGeometry(left, top, 150, 20);
        auto* edit = new QLineEdit(body_);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setGeometry(left + 155, top, kPanelWidth - 155, 20);
        edit->setToolTip(tip);
        label->setBuddy(edit);
        label->setToolTip(tip);
        top += 24;
        return edit;
    };
    txtRoundsPerHour = setting("txtRoundsPerHour", QStringLiteral("&Rounds per hour"),
                               QStringLiteral("Rounds dealt in an hour of play, 1 to 1,000: the "
                                              "hourly figures and the trips count with it"));
    txtTripHours = setting("txtTripHours", QStringLiteral("&Trip hours"),
                           QStringLiteral("Hours of a trip, 0.1 to 1,000: the risk within a trip "
                                          "and the simulated trips of the next run"));
    txtTargetRisk = setting("txtTargetRisk", QStringLiteral("Tar&get risk"),
                            QStringLiteral("A risk of ruin, 0.1% to 50%, to show the bankroll "
                                           "it takes"));
    scrPrecision = new QScrollArea(body_);
    scrPrecision->setObjectName(QStringLiteral("scrPrecision"));
    // The area ends 6 pixels above the charts button. With `top` at 100 and the button at 500 it
    // starts at 102, is 392 high and ends at 494.
    scrPrecision->setGeometry(left, top + 2, kPanelWidth, cmdCharts->y() - 6 - top - 2);
    scrPrecision->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    scrPrecision->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The inner widget follows the width of the viewport, so the label wraps its lines to fit and
    // only the height can outgrow the area. That is why the horizontal bar can stay off.
    scrPrecision->setWidgetResizable(true);
    auto* panelWidget = new QWidget;
    auto* panelLayout = new QVBoxLayout(panelWidget);
    panelLayout->setContentsMargins(0, 0, 0, 6);
    panelLayout->setSpacing(3);
    lblPrecision = new QLabel;
    lblPrecision->setObjectName(QStringLiteral("lblPrecision"));
    lblPrecision->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblPrecision->setWordWrap(true);
    lblPrecision->setTextFormat(Qt::RichText);
    lblPrecision->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    lblPrecision->setMargin(6);
    // A dash is a link: resting on it tells why the figure cannot be had.
    // A line with a word more (the trip risk's plain figure) is one too.
    connect(lblPrecision, &QLabel::linkHovered, this, [this](const QString& link) {
        // The link "why:3" gives index 3 into panelTips_. When the pointer leaves a link Qt sends
        // an empty string, which gives -1 and hides the tip.
        const int i = link.startsWith(QLatin1String("why:")) ? link.mid(4).toInt() : -1;
        if (i >= 0 && i < panelTips_.size())
            QToolTip::showText(QCursor::pos(), panelTips_[i], lblPrecision);
        else
            QToolTip::hideText();
    });
    panelLayout->addWidget(lblPrecision);
    // The stretch must stay the layout's last item: showPrecision inserts the ramp buttons just in
    // front of it.
    panelLayout->addStretch(1);
    panelWidget->setAutoFillBackground(true);
    QPalette panel = panelWidget->palette();
    panel.setColor(QPalette::Window, Qt::white);
    panelWidget->setPalette(panel);
    scrPrecision->setWidget(panelWidget);
    scrPrecision->viewport()->setAutoFillBackground(true);
    scrPrecision->viewport()->setPalette(panel);
}

// Uses the bet unit of runSettings_, not the engine's present one, so a later change at the table
// does not alter the figures of a finished run.
std::optional<RunPrecision> FrmSimulate::precision() const {
    const SimulatorMemory& mem = memory_;
    if (!showResults_ || !mem.lastDetail) return std::nullopt;
    return runPrecision(*mem.lastDetail, runSettings_.betUnit);
}

// Works the figures out afresh at each call with the present riskSettings_, so changed settings
// count without a new run. lastRamps is indexed by the seat's number, not by its position among
// the details.
std::vector<SeatRisk> FrmSimulate::risk() const {
    std::vector<SeatRisk> out;
    const SimulatorMemory& mem = memory_;
    if (!showResults_ || !mem.lastDetail) return out;
    for (const SimSeatDetail& d : mem.lastDetail->seats)
        out.push_back(seatRisk(d, mem.lastRamps[static_cast<size_t>(d.seat)], riskSettings_));
    return out;
}

// Rebuilds the text, the tips and the buttons together, as they depend on one another: a link in
// the text holds the index of its tip, and the buttons belong to the same risk figures as the
// lines.
void FrmSimulate::showPrecision() {
    QString html = QStringLiteral("<b>Results and risk</b><br>");
    if (stoppedAfter_ && showResults_)
        html += QStringLiteral("<span style='color:#c00000'><b>%1</b></span><br>")
                    .arg(QString::fromStdString(stoppedText(*stoppedAfter_)));
    const SimulatorMemory& mem = memory_;
    const std::optional<RunPrecision> figures = precision();
    const std::vector<SeatRisk> risks = risk();
    // The links of the new text count from 0 again, so the old tips must go first.
    panelTips_.clear();
    bool noN0 = false;
    // precision() and risk() make the same two tests as the first two branches, so in those cases
    // `figures` and `risks` are empty and no ramp button is made below.
    if (!showResults_) {
        html += QStringLiteral(
            "<br>After a run, for each seat: its strategy value with its 95% interval, the "
            "standard deviation of one round's result, N0, the win and SD per round and per "
            "hour, DI and SCORE, the risk of ruin and the bankroll for a risk, the risk within "
            "a trip (by the formula and simulated), the flat-bet baseline and the best bet "
            "ramp for the count.");
    } else if (!mem.lastDetail) {
        html += QStringLiteral("<br>This run gave no error figures.");
    } else if (figures) {
        html += QStringLiteral("<small>%1</small>")
                    .arg(QString::fromStdString(runPrecisionHeading(*figures)));
        for (const RunPrecision::Seat& s : figures->seats) {
            html += QStringLiteral("<p style='margin-top:6px'><b>Seat %1</b>").arg(s.seat);
            for (const std::string& line : seatPrecisionLines(s.figures))
                html += QStringLiteral("<br>") + QString::fromStdString(line).toHtmlEscaped();
            // Matched by seat number, not by position. A seat without risk figures still shows its
            // precision lines.
            for (const SeatRisk& r : risks) {
                if (r.seat != s.seat) continue;
                for (const RiskLine& line : seatRiskRows(r)) {
                    // The value and N0 lines above already say these.
                    if (line.text.rfind("SD per round", 0) == 0 || line.text.rfind("N0", 0) == 0)
                        continue;
                    // Escaped before any link is put in, so the markup added below stays markup
                    // while a < in the figures shows as itself.
                    QString text = QString::fromStdString(line.text).toHtmlEscaped();
                    if (!line.reason.empty()) {
                        const QString dash = QString::fromUtf8("\u2014");
                        // The last dash is taken, so one earlier in the line's wording stays plain
                        // text. The link is numbered with the list's size before the reason is
                        // appended: the first gets "why:0" and its reason lands at index 0.
                        const int at = text.lastIndexOf(dash);
                        if (at >= 0)
                            text.replace(at, dash.size(),
                                         QStringLiteral("<a href='why:%1' style='color:#000000;"
                                                        "text-decoration:none'>%2</a>")
                                             .arg(panelTips_.size())
                                             .arg(dash));
                        panelTips_ << QString::fromStdString(line.reason);
                    } else if (!line.note.empty()) {
                        // Here the whole line becomes the link, as there is no dash to rest the
                        // pointer on.
                        text = QStringLiteral(
                                   "<a href='why:%1' style='color:#000000;"
                                   "text-decoration:none'>%2</a>")
                                   .arg(QString::number(panelTips_.size()), text);
                        panelTips_ << QString::fromStdString(line.note);
                    }
                    html += QStringLiteral("<br>") + text;
                }
            }
            html += QStringLiteral("</p>");
            // One seat without N0 is enough to give the whole label the tooltip.
            noN0 = noN0 || !s.figures.n0;
        }
    }
    lblPrecision->setText(html);
    // A dash for N0 says why when the pointer rests on the panel.
    lblPrecision->setToolTip(noN0 ? QString::fromUtf8(kNoN0Reason) : QString());

    // A button for each seat whose run found a best ramp.
    for (QPushButton* b : cmdUseRamp) b->deleteLater();
    // deleteLater leaves the old buttons alive until the event loop runs again, so the list is
    // emptied now to keep no pointers to them. Those still in the layout do not disturb the
    // insertion below, which counts from the end.
    cmdUseRamp.clear();
    // The cast holds because buildRiskPanel gave this widget a QVBoxLayout, so that must have run
    // first.
    auto* layout = static_cast<QVBoxLayout*>(scrPrecision->widget()->layout());
    for (const SeatRisk& r : risks) {
        if (!r.bestRamp) continue;
        auto* b = new QPushButton(QStringLiteral("Use this ramp for seat %1").arg(r.seat));
        b->setObjectName(QStringLiteral("cmdUseRamp%1").arg(r.seat));
        // In a dialog a push button is an automatic default, and Enter typed in a field could
        // press it and overwrite a strategy.
        b->setAutoDefault(false);
        b->setToolTip(QStringLiteral("Writes the best ramp (%1) into seat %2's betting strategy; "
                                     "save the strategy to keep it")
                          .arg(QString::fromStdString(rampText(*r.bestRamp)))
                          .arg(r.seat));
        // The click comes long after `risks` is gone, so the handler keeps a copy of the number
        // and not a reference to `r`.
        const int seat = r.seat;
        connect(b, &QPushButton::clicked, this, [this, seat] { useBestRamp(seat); });
        // Just before the stretch, which keeps seat order: with the label and the stretch alone
        // the count is 2 and the first button goes to index 1, the next to index 2.
        layout->insertWidget(layout->count() - 1, b);
        cmdUseRamp.push_back(b);
    }
}

// The target risk is held as a fraction and shown as a percentage: 0.05 appears as "5%".
void FrmSimulate::showRiskSettings() {
    txtRoundsPerHour->setText(QString::number(riskSettings_.roundsPerHour));
    txtTripHours->setText(QString::number(riskSettings_.tripHours, 'g', 6));
    txtTargetRisk->setText(QString::number(riskSettings_.targetRisk * 100, 'g', 6) +
                           QLatin1Char('%'));
}

// Fills a copy of the settings and judges each field by itself, so one refused entry does not lose
// the others. Returns true only if all three were accepted.
bool FrmSimulate::takeRiskSettings() {
    // Events handled while the message is open could bring a second call. It returns false and
    // changes nothing, and the flag is let go only after the message and the focus change.
    if (takingSettings_) return false;
    takingSettings_ = true;
    RiskSettings next = riskSettings_;
    std::string refusal;
    QLineEdit* refused = nullptr;
    const std::pair<QLineEdit*, RiskSetting> fields[] = {
        {txtRoundsPerHour, RiskSetting::RoundsPerHour},
        {txtTripHours, RiskSetting::TripHours},
        {txtTargetRisk, RiskSetting::TargetRisk},
    };
    for (const auto& [edit, which] : fields) {
        const ParsedRiskSetting v = parseRiskSetting(which, edit->text().toStdString());
        if (!v.value) {
            // Only the first refusal, in the order of the fields above, is kept for the message
            // and the focus. Later ones just get their old setting back.
            if (!refused) {
                refused = edit;
                refusal = v.refusal;
            }
            continue;
        }
        switch (which) {
            case RiskSetting::RoundsPerHour:
                next.roundsPerHour = static_cast<int>(*v.value);
                break;
            case RiskSetting::TripHours:
                next.tripHours = *v.value;
                break;
            case RiskSetting::TargetRisk:
                next.targetRisk = *v.value;
                break;
        }
    }
    // The accepted ones are kept; a refused one shows its setting again.
    const bool changed = next.roundsPerHour != riskSettings_.roundsPerHour ||
                         next.tripHours != riskSettings_.tripHours ||
                         next.targetRisk != riskSettings_.targetRisk;
    riskSettings_ = next;
    // Accepted values are stored even when another field was refused.
    if (changed) preferences::setSimulatorRiskSettings(riskSettings_);
    // Done before the message, so the refused field already shows its old setting while the
    // message is read.
    showRiskSettings();
    if (refused) {
        msgbox::show(this, QMessageBox::Warning, windowTitle(), QString::fromStdString(refusal));
        refused->setFocus();
        refused->selectAll();
    }
    takingSettings_ = false;
    return !refused;
}

// Looks the ramp up again instead of relying on what the button was made with, and does nothing if
// the seat or its best ramp is no longer there. The ramp goes into the engine's strategy only;
// saving it is left to the user.
void FrmSimulate::useBestRamp(int seat) {
    const std::vector<SeatRisk> risks = risk();
    // `r` points into `risks`, so that vector must live until the message text is finished.
    const SeatRisk* r = nullptr;
    for (const SeatRisk& s : risks)
        if (s.seat == seat) r = &s;
    if (!r || !r->bestRamp) return;
    engine_.setBetRows(seat, r->bestRamp->limit, r->bestRamp->units, kBestRampName);
    QString text =
        QStringLiteral(
            "Seat %1's betting strategy is now \"%2\": %3. Save the strategy to keep "
            "it.")
            .arg(seat)
            .arg(QString::fromUtf8(kBestRampName), QString::fromStdString(rampText(*r->bestRamp)));
    if (!r->bestRampSure)
        text += QStringLiteral(" The run was too short to be sure it wins more than the old ramp.");
    // The ramp has been written either way; this only tells the user that a flat-betting seat will
    // not use it yet.
    if (!engine_.settings().countBet[seat])
        text += QStringLiteral(" Seat %1 bets flat: the ramp is used once it bets by the count.")
                    .arg(seat);
    msgbox::show(this, QMessageBox::Information, windowTitle(), text);
}

}  // namespace korvo
