/*
 * Maps a form name to a new instance of that form's class, one fresh object per call; names are
 * compared exactly, and any other name gives nullptr.
 */
#include "forms/catalog.h"

#include "forms/form1.h"
#include "forms/form2.h"
#include "forms/form3.h"
#include "forms/form4.h"
#include "forms/form5.h"

namespace rivaroz::forms {

std::unique_ptr<app::Form> make_form(std::string_view name) {
    if (name == "Form1") return std::make_unique<Form1>();
    if (name == "Form2") return std::make_unique<Form2>();
    if (name == "Form3") return std::make_unique<Form3>();
    if (name == "Form4") return std::make_unique<Form4>();
    if (name == "Form5") return std::make_unique<Form5>();
    return nullptr;
}

}  // namespace rivaroz::forms
