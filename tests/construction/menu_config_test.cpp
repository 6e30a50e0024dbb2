/*
 * Feeds small menu files to the tool registry and checks the toolbars, tool copies and shortcuts
 * that result, and the fatal errors for bad entries. The registry's lists are global, so the
 * fixture swaps them for its own empty ones at the start and swaps them back at the end. Each
 * read() writes the file into a scratch folder and then parses it from there.
 */
#include "construction/building_site.h"

#include "gui/gui_fenster.h"
#include "gui/krvwin.h"
#include "support/fatal_error.h"

namespace {

/// Reads a menu file in place of the starter set's, whose toolbars and keys come back afterwards.
class MenuConfig : public BuildingSite {
protected:
    MenuConfig() { exchange_lists(); }
    ~MenuConfig() override { exchange_lists(); }

    void read(std::string_view lines) const {
        folder.write("config/menuconf.tab", lines);
        werkzeug_t::init_menu(folder.path());
    }

    const scratch_folder_t folder;

private:
    void exchange_lists() {
        std::swap(toolbars, werkzeug_t::toolbar_list);
        std::swap(shortcuts, werkzeug_t::shortcut_list);
    }

    vector_tpl<toolbar_t*> toolbars;
    vector_tpl<werkzeug_t*> shortcuts;
};

TEST_F(MenuConfig, OptionsMakeCopiesAndToolbarsCountAtTheirFirstMentionInOrder) {
    // Copies are appended to the list, so its present length is the index that the copy will get.
    const uint32_t next_index = werkzeug_t::general_tools.get_count();
    read("icon_width=0\n"
         "toolbar[0][0]=general_tool[1]\n"
         "toolbar[0][1]=general_tool[17],,x,1\n"
         "toolbar[0][2]=general_tool[36]\n"
         "toolbar[0][3]=toolbar[5],0,,Too early\n"
         "toolbar[0][4]=toolbar[1],0,F2,First,first.txt\n"
         "toolbar[0][5]=toolbar[0]\n"
         "toolbar[0][6]=-\n"
         "toolbar[1][0]=toolbar[1],0,,Again\n");

    const werkzeug_t* const copy = werkzeug_t::find_by_key('x');
    ASSERT_EQ(copy, werkzeug_t::general_tools.back());
    EXPECT_EQ(copy->get_tool_id(), GENERAL_TOOL_BIT | next_index);
    EXPECT_EQ(copy->get_parameter(), "1");
    // The icon field was left empty, and the copy then keeps the icon of the tool it was made
    // from.
    EXPECT_EQ(copy->get_icon(), werkzeug_t::general_tools[TOOL_WAY_REMOVER]->get_icon());

    // Toolbar 5 is dropped because number 1 is the next due, and toolbar 1 keeps the name from its
    // first mention, not "Again".
    ASSERT_EQ(werkzeug_t::toolbar_list.get_count(), 2U);
    EXPECT_EQ(werkzeug_t::find_by_key(KEY_F1 + 1)->get_parameter(), "First");
    EXPECT_STREQ(werkzeug_t::toolbar_list[1]->get_window(welt).get_help_file(), "first.txt");
    // An icon width of 0 falls back to 32 pixels, giving 4 * 32 = 128.
    EXPECT_EQ(toolbar_t::main_menu().get_window(welt).get_windowsize().x, 4 * 32);
}

TEST_F(MenuConfig, MistakesThatLeaveNoMenuAreFatal) {
    // This must come before the cases below, because read() creates the file that has to be
    // missing here.
    EXPECT_FATAL(werkzeug_t::init_menu(folder.path()), "Can't read " + folder.path("config/menuconf.tab"));
    // The messages say dialoge_tool and toolbar_tool where the file says dialog_tool and toolbar.
    const std::pair<const char*, const char*> cases[] = {
        {"general_tool[3]=999", "wrong icon (999) given for general_tool[3]"},
        {"general_tool[3]=,-1", "wrong cursor (-1) given for general_tool[3]"},
        {"dialog_tool[2]=999", "wrong icon (999) given for dialoge_tool[2]"},
        {"toolbar[0][0]=simple_tool[1],999", "wrong icon (999) given for toolbar_tool[0][0]"},
        {"toolbar[0][0]=toolbar[1],0,k", "Missing parameter for toolbar"}};
    for (const auto& [line, message] : cases) {
        EXPECT_FATAL(read(line), message);
    }
}

} // namespace
