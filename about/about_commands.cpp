// Help menu and Feedback.
#include "about/about_commands.h"

#include "about/about_box.h"
#include "about/web_links.h"
#include "app/edit_context.h"

namespace qm {

// Hands the home page address to the prompts, which open it with the main window as parent.
void AboutCommands::Webpage1Click() {
    context_.prompts().openAddress(context_.window(), QString::fromStdString(homePage()));
}

void AboutCommands::About1Click() { context_.prompts().exec(aboutBox_); }

// Same route as the home page, with the feedback mail address.
void AboutCommands::Feedback1Click() {
    context_.prompts().openAddress(context_.window(), QString::fromStdString(feedbackMailUrl()));
}

}  // namespace qm
