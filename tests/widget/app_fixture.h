#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <memory>
#include <string>
#include <vector>

#include "app/window_registry.h"
#include "backends/qt/qt_native_window.h"
#include "backends/qt/qt_backend.h"

namespace rivaroz::testing {

// The real Qt back end, except that a message box is recorded instead of
// waiting for a user, and ending the event loop is recorded.
class RecordingBackend final : public qt::QtBackend {
public:
    void show_error(std::string_view message) override { errors.emplace_back(message); }
    void quit_event_loop(int exit_code) override { quit_codes.push_back(exit_code); }

    std::vector<std::string> errors;
    std::vector<int> quit_codes;
};

// The program's registry and windows on the offscreen screen.
class AppFixture : public ::testing::Test {
protected:
    AppFixture();
    ~AppFixture() override;

    qt::TopLevelWidget& window(std::string_view name) const;
    // Delivers queued events, deferred deletions included.
    static void settle();
    // The screen's logical DPI, through which twips become pixels.
    static double dpi() { return QGuiApplication::primaryScreen()->logicalDotsPerInch(); }
    static int px(int twips);

    RecordingBackend backend;
    std::unique_ptr<app::WindowRegistry> registry;
};

}  // namespace rivaroz::testing
