// The Statistics menu's windows: hand and count statistics and the charts
// open without blocking the table, the errors window as a modal window.
#pragma once

#include <functional>

class QWidget;

namespace korvo {

class Engine;
struct SimulatorMemory;

void openHandStatsWindow(Engine& engine, QWidget* owner, std::function<void()> sendMainToBack);
void openCountStatsWindow(Engine& engine, QWidget* owner, std::function<void()> sendMainToBack);
void openErrorStatsWindow(Engine& engine, QWidget* owner, std::function<void()> sendMainToBack);
void openChartsWindow(Engine& engine, const SimulatorMemory& memory, QWidget* owner,
                      std::function<void()> sendMainToBack);

}  // namespace korvo
