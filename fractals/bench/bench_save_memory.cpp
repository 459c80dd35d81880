// The memory of saving pictures, as a fractal program saves them (drawn on
// the saver's thread, written as PNG by Qt): the resident memory before and
// after each of four saves at 1920 x 1080, and the peak of one save at
// 3840 x 2160 in a child process of its own, beside the memory the picture's
// pixels alone take. Linux only.
#include <QCoreApplication>
#include <QTemporaryDir>
#include <sys/wait.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <string>

#include "picture_file.h"
#include "picture_saver.h"

namespace {

// Kilobytes of /proc/self/status's `key` ("VmRSS:", "VmHWM:").
long status_kb(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string word;
    long value = -1;
    while (status >> word) {
        if (word == key) {
            status >> value;
            break;
        }
        status.ignore(1 << 10, '\n');
    }
    return value;
}

double mb(long kb)
{
    return static_cast<double>(kb) / 1024.0;
}

// Saves one picture and waits for it; false when it failed.
bool save(fractals::PictureSaver& saver, const QString& path, fractals::PictureSize size)
{
    auto opened = fractals::open_picture_file(path, fractals::PictureFormat::kPng,
                                              {{"Title", "Fractal Ulbo"}});
    if (!std::holds_alternative<std::unique_ptr<fractals::PictureTarget>>(opened)) return false;
    std::mutex mutex;
    std::condition_variable changed;
    bool done = false;
    fractals::FrameLoop::Moment moment;
    moment.scene = 0;
    moment.seconds = 3.0;
    saver.start(
        moment, size, std::move(std::get<std::unique_ptr<fractals::PictureTarget>>(opened)),
        [](int) {},
        [&] {
            std::lock_guard lock(mutex);
            done = true;
            changed.notify_all();
        });
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return done; });
    lock.unlock();
    return !saver.finish().has_value();
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    fractals::PictureSaver saver;

    // Resident memory counts the code the first save loads too; the memory
    // of the process's own (anonymous) is what a save must give back.
    const long before = status_kb("VmRSS:"), own_before = status_kb("RssAnon:");
    std::printf("| memory | resident MB | its own (anonymous) MB |\n|---|---|---|\n");
    std::printf("| before any save | %.1f | %.1f |\n", mb(before), mb(own_before));
    for (int i = 1; i <= 4; ++i) {
        if (!save(saver, folder.filePath(QString("hd%1.png").arg(i)), {1920, 1080})) return 1;
        std::printf("| after save %d at 1920 x 1080 | %.1f | %.1f |\n", i, mb(status_kb("VmRSS:")),
                    mb(status_kb("RssAnon:")));
    }
    std::printf("| goal: within 10 %% of before | | <= %.1f |\n\n",
                mb(own_before + own_before / 10));

    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        fractals::PictureSaver own;
        const long start = status_kb("VmRSS:");
        const bool saved = save(own, folder.filePath("uhd.png"), {3840, 2160});
        std::printf("| 3840 x 2160 save | resident before %.1f MB | peak %.1f MB | %s |\n",
                    mb(start), mb(status_kb("VmHWM:")), saved ? "saved" : "FAILED");
        std::printf("| baseline: the picture's pixels alone | %.1f MB | goal: peak <= 120 MB |\n",
                    3840.0 * 2160.0 * 4.0 / (1024.0 * 1024.0));
        std::fflush(stdout);
        _exit(saved ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
