// make_gallery DIR [--time S]: writes DIR/<program>.png, 320 x 240, for every
// fractal, drawn at twice the size and reduced so that edges are smooth.
#include <QImage>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "catalog.h"
#include "renderer.h"

int main(int argc, char** argv)
{
    // Accepts exactly "DIR" or "DIR --time S"; any other count, or a third argument other than
    // "--time", prints the usage and exits with 2.
    if (argc < 2 || (argc != 2 && !(argc == 4 && !std::strcmp(argv[2], "--time")))) {
        std::fprintf(stderr, "usage: make_gallery DIR [--time SECONDS]\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    // A moment into each animation, once the camera has turned a little.
    const double seconds = argc == 4 ? std::atof(argv[3]) : 3.0;
    std::error_code error;
    // This overload does not throw; if the directory cannot be made, the first save fails and
    // reports it.
    std::filesystem::create_directories(dir, error);

    constexpr int kWidth = 320, kHeight = 240, kOversample = 2;
    fractals::Renderer renderer;
    // One 640 x 480 buffer serves every scene, and each render overwrites it.
    QImage frame(kWidth * kOversample, kHeight * kOversample, QImage::Format_RGB32);
    for (const fractals::Scene scene : fractals::all_scenes()) {
        const fractals::SceneInfo& info = fractals::scene_info(scene);
        // The stride is given in 32-bit pixels: bytesPerLine counts bytes, and RGB32 uses four per
        // pixel.
        const fractals::FrameView view{reinterpret_cast<std::uint32_t*>(frame.bits()),
                                       frame.width(), frame.height(),
                                       static_cast<int>(frame.bytesPerLine() / 4)};
        renderer.render(scene, seconds, view);
        // Smooth halving blends each 2 x 2 block into one pixel; RGB888 drops the unused fourth
        // byte before saving.
        const QImage picture =
            frame.scaled(kWidth, kHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                .convertToFormat(QImage::Format_RGB888);
        const std::filesystem::path path = dir / (std::string(info.program) + ".png");
        if (!picture.save(QString::fromStdString(path.string()), "PNG")) {
            std::fprintf(stderr, "make_gallery: cannot write %s\n", path.string().c_str());
            return 1;
        }
        // The title is a string_view that need not end in a null, so its size bounds the print.
        std::printf("%s  %.*s\n", path.string().c_str(), static_cast<int>(info.title.size()),
                    info.title.data());
    }
    return 0;
}
