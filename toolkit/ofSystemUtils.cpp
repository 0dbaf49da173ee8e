// The open-file dialog on GTK 3. GTK is set up on first use without touching the
// process locale (number parsing stays in the C locale) and on X11 only.
// GL headers do not belong here.
#include "ofSystemUtils.h"

#include <gtk/gtk.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "ofLog.h"

namespace {

bool isRegularFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec) && !ec;
}

// gtk_init_check, never gtk_init: the latter aborts the program without a display.
bool gtkReady() {
    static int state = 0;  // 0 not tried, 1 ready, -1 failed
    if (state == 0) {
        gtk_disable_setlocale();
        gdk_set_allowed_backends("x11");
        state = gtk_init_check(nullptr, nullptr) ? 1 : -1;
    }
    return state == 1;
}

// The glob with every ASCII letter outside a bracket expression matched in either case
// ("*.txt" becomes "*.[tT][xX][tT]"): GTK matches patterns case-sensitively.
std::string caselessGlob(const std::string& glob) {
    std::string out;
    bool inBrackets = false;
    for (const char c : glob) {
        if (inBrackets || !g_ascii_isalpha(c)) {
            out += c;
            if (c == '[') inBrackets = true;
            if (c == ']') inBrackets = false;
            continue;
        }
        out += '[';
        out += g_ascii_tolower(c);
        out += g_ascii_toupper(c);
        out += ']';
    }
    return out;
}

void pumpEvents() {
    while (gtk_events_pending()) gtk_main_iteration();
}

}  // namespace

std::string ofSystemOpenFileDialog(const std::string& filterName, const std::string& filterPattern,
                                   const std::string& defaultPath) {
    if (!gtkReady()) {
        ofLogError("ofSystemOpenFileDialog") << "cannot open the file dialog: GTK could not be initialised";
        return "";
    }
    GtkWidget* dialog = gtk_file_chooser_dialog_new("Open", nullptr, GTK_FILE_CHOOSER_ACTION_OPEN, "_Cancel",
                                                    GTK_RESPONSE_CANCEL, "_Open", GTK_RESPONSE_ACCEPT, nullptr);
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, filterName.c_str());
    gtk_file_filter_add_pattern(filter, caselessGlob(filterPattern).c_str());
    gtk_file_chooser_add_filter(chooser, filter);
    if (isRegularFile(defaultPath)) gtk_file_chooser_set_filename(chooser, defaultPath.c_str());

    std::string chosen;
    while (gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT) {
        gchar* name = gtk_file_chooser_get_filename(chooser);
        std::string candidate = name ? name : "";
        g_free(name);
        if (isRegularFile(candidate)) {
            chosen = candidate;
            break;
        }
    }
    gtk_widget_destroy(dialog);
    pumpEvents();
    // The caller goes on to load a piece without touching GTK again; wait until the server
    // has taken the window away, or it stays on screen for the whole load.
    gdk_display_sync(gdk_display_get_default());
    return chosen;
}
