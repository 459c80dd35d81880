/*
 * Makes OpenGL contexts for the GPU tests through Qt and runs every test inside a QGuiApplication.
 */
#include "gpu_test_context.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

#include "qt_gl_context.h"

std::unique_ptr<fractals::GlContext> test_gl_context()
{
    fractals::GlContextOffer offer = fractals::make_qt_gl_context();
    if (!offer.context) ADD_FAILURE() << "no OpenGL context: " << offer.failure;
    return std::move(offer.context);
}

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Built after InitGoogleTest has removed the flags it recognises, so Qt sees only the rest.
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
