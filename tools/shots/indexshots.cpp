// Pictures of the "Generate Indices" dialog, beside the other windows' in
// korvo_shots (a file of its own: the generator's records stay apart from
// the main window's). Written when KORVO_SHOTS_OUT names a folder:
//   KORVO_SHOTS_OUT=/tmp/shots QT_QPA_PLATFORM=offscreen build/bin/korvo_shots
//   --gtest_filter='Shots.GenerateIndices*'
// With KORVO_SHOTS_REAL_INDICES set, the library itself runs for a minute.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include "core/forms/indexform.h"
#include "tests/support/indexstandin.h"
#include "tests/support/uitestutil.h"
#include "tools/shots/shotfiles.h"
#include "ui/common/msgbox.h"
#include "ui/strategy/frmindices.h"
#include "ui/strategy/frmstrategy.h"

using namespace korvo;
using namespace korvo::test;
using namespace korvo::shots;

// Generate Indices: the dialog as it opens over a selected block, after a
// run (a stand-in for the library, or the library itself with
// KORVO_SHOTS_REAL_INDICES set) with the chart of a row, and the editor
// once the indices are applied.
TEST(Shots, GenerateIndicesBeforeAndAfterARun) {
    if (shotsFolder().isEmpty()) GTEST_SKIP() << "KORVO_SHOTS_OUT not set";
    // The charts lay themselves out on posted events.
    const auto settle = [] {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    };
    DataFolder data;
    AppState state;
    ASSERT_TRUE(loadSettings(state.gs, state.sm, KORVO_RESOURCES "/default.stg").clean());
    IndexStandIn standIn;
    standIn.steps = 400;  // two seconds: long enough to be seen running
    standIn.stepTime = std::chrono::milliseconds(5);
    const bool real = !qEnvironmentVariableIsEmpty("KORVO_SHOTS_REAL_INDICES");
    if (!real) SimRunner::shared().setIndicesStandIn(standIn.indices(), standIn.stop());
    FrmStrategy s(state, KORVO_RESOURCES, nullptr);
    s.show();
    s.tabStrategy->setCurrentIndex(1);
    s.grdPlay->setRangeSelected(QTableWidgetSelectionRange(8, 8, 11, 9), true);
    {
        FrmIndices d(state.gs, state.sm, 1, cellsOfBlock(s.editor().selection()), &s);
        d.show();
        settle();
        save(&d, "frmIndices_opened");
        d.optCells[2]->click();
        d.cboUnit->setCurrentIndex(1);
        d.txtBudget->setText(real ? QStringLiteral("60") : QStringLiteral("5"));
        d.cmdRun->click();
        ASSERT_TRUE(d.running()) << msgbox::log().join("\n").toStdString();
        QTRY_VERIFY_WITH_TIMEOUT(d.prgRun->value() > 0, 20000);
        settle();
        save(&d, "frmIndices_running");
        QTRY_VERIFY_WITH_TIMEOUT(!d.running(), 200000);
        for (int r = 0; r < d.grdIndices->rowCount(); ++r)
            if (d.grdIndices->item(r, 0)->text() == "16v10") {
                d.grdIndices->setCurrentCell(r, 1);
                break;
            }
        settle();
        save(&d, "frmIndices_results");
        const int last = d.grdIndices->rowCount() - 1;
        d.grdIndices->setCurrentCell(last, 1);  // insurance
        settle();
        save(&d, "frmIndices_insurance");
        d.grdIndices->setCurrentCell(0, 1);
        msgbox::presetAnswer(QMessageBox::Yes);
        QObject::connect(&d, &FrmIndices::applied, &s, [&s] { s.optPsys[1]->click(); });
        d.cmdApply->click();
        msgbox::presetAnswer(QMessageBox::Ok);
        d.reject();
    }
    s.grdPlay->scrollToItem(s.grdPlay->item(5, 0));
    settle();
    save(&s, "frmStrategy_indices_applied");
    SimRunner::shared().setIndicesStandIn({});
}
