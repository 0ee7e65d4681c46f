#pragma once

#include "engine/engine_project.h"
#include "engine/view_controller.h"
#include "runner/win32_window.h"

#include <memory>

namespace orvane::runner {

// The main window that hosts the engine's view.
class EngineViewWindow : public Win32Window
{
public:
    explicit EngineViewWindow(const engine::EngineProject &project);
    ~EngineViewWindow() override;

    engine::ViewController *controller() const { return m_controller.get(); }

protected:
    bool HandleMessage(QEvent *event) override;
    bool OnWindowCreated() override;
    void OnWindowDestroyed() override;

private:
    engine::EngineProject m_project;
    std::unique_ptr<engine::ViewController> m_controller;
};

} // namespace orvane::runner
