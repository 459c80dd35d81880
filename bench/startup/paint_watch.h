#pragma once

#include <QApplication>
#include <QSet>
#include <QString>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <ctime>

// Ends the process once every named top-level window has painted once, and
// prints how long that took since the moment in RIVAROZ_BENCH_T0 (the
// runner's CLOCK_MONOTONIC nanoseconds just before it started this program).
class PaintWatch final : public QObject {
public:
    explicit PaintWatch(QSet<QString> windows) : waiting_(std::move(windows))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            const QString name = static_cast<QWidget*>(watched)->window()->objectName();
            if (waiting_.remove(name) && waiting_.isEmpty()) {
                // Let this paint reach the screen before reporting.
                QMetaObject::invokeMethod(
                    qApp, [] { report_and_exit(); }, Qt::QueuedConnection);
            }
        }
        return false;
    }

private:
    static void report_and_exit()
    {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const char* start = std::getenv("RIVAROZ_BENCH_T0");
        const long long t0 = start ? std::atoll(start) : 0;
        const long long elapsed = now.tv_sec * 1000000000LL + now.tv_nsec - t0;
        std::printf("painted_ns=%lld\n", elapsed);
        std::fflush(stdout);
        std::_Exit(0);
    }

    QSet<QString> waiting_;
};
