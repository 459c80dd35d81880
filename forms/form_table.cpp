/*
 * Pairs each of the five window descriptions with the function that attaches its handlers, and
 * names kForm1 as the window opened at start-up.
 */
#include "forms/form_table.h"

#include "forms/form_units.h"

namespace rivaroz::forms {

app::FormTable program_forms()
{
    // kForm4 is paired with nullptr because no attach function is declared for it.
    return {
        .forms =
            {
                {kForm1, attach_form1_handlers},
                {kForm2, attach_form2_handlers},
                {kForm3, attach_form3_handlers},
                {kForm4, nullptr},
                {kForm5, attach_form5_handlers},
            },
        .startup_window = kForm1.name,
    };
}

}  // namespace rivaroz::forms
