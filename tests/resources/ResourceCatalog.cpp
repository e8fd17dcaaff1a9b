/*
 * Builds the list of resource files that the tests expect, each with its kind and, for pictures,
 * its frame grid. Pictures come from a table written out by hand, while most sound names are put
 * together by loops over numbers, voices and announcement names. The catalog takes its sounds from
 * the list of preloaded effects, and that list takes the announcements from theirs, so a name
 * added at the lowest level reaches the catalog by itself. The catalog and the announcement names
 * are built on first use and then shared as constants.
 */
#include "ResourceCatalog.h"

#include <cstdio>

namespace tw::resources {

namespace {

// One picture and the grid the game cuts from it (columns 0: used whole).
struct PictureEntry {
    const char* name;
    // The default lets an entry give just a name when the picture is used whole.
    FrameGrid grid = {};
};

// Every picture the game loads, with the frame grid it cuts where it cuts one (sizes in
// points); the effects and voices follow from the loops below.
const PictureEntry kPictures[] = {
    {"action_back.png"},
    {"alertview_back.png"},
    {"android_icon.png"},
    {"android_select.png"},
    // Three frames of 21.3 points: the picture is 64 points wide, a little over 3 x 21.3.
    {"arrow_icon.png", {3, 1, 21.3, 21, false}},
    {"back_icon.png"},
    {"back_menu_icon.png"},
    {"back_menu_select.png"},
    {"back_select.png"},
    {"backmeun_icon.png"},
    {"backmeun_select.png"},
    {"banker_icon.png"},
    {"bigface_back.png"},
    {"bigface_icon.png", {8, 12, 80, 80}},
    {"btn_start_icon.png"},
    {"btn_start_select.png"},
    {"bupiao_icon.png"},
    {"bupiao_select.png"},
    {"cancelMenuItem_icon.png"},
    {"cancelMenuItem_select.png"},
    {"cancle_icon.png"},
    {"cancle_select.png"},
    {"changeface_icon.png"},
    {"changeface_select.png"},
    {"chat_back.png"},
    {"chat_icon.png"},
    {"chat_select.png"},
    {"check_btn.png"},
    {"check_select.png"},
    {"commit_icon.png"},
    {"commit_select.png"},
    {"dsic_icon.png", {8, 1, 14.5, 17}},
    {"face_normal.png", {8, 12, 32, 32}},
    {"fangpao.png"},
    {"focus_corner.png"},
    {"gamepartial-background.png", {1, 1, 480, 320}},
    {"gang_action.png", {8, 1, 128, 128}},
    {"gang_icon.png"},
    {"gang_none.png"},
    {"gang_select.png"},
    {"heapcard_back.png"},
    {"heapcard_icon.png", {6, 1, 30, 20}},
    {"heapcardback_icon.png"},
    {"HelloWorld.png", {1, 1, 480, 320}},
    {"history_menu_icon.png"},
    {"history_menu_select.png"},
    {"history_row_icon.png"},
    {"history_row_select.png"},
    {"hu_action.png", {8, 1, 128, 128}},
    {"hu_icon.png"},
    {"hu_none.png"},
    {"hu_select.png"},
    {"huangzhuang.png"},
    {"hukou_erro.png"},
    {"hukou_notify.png"},
    {"keycap_icon.png"},
    {"keycap_wide.png"},
    {"keyhelp_back.png"},
    {"kouCard_icon.png"},
    {"koucard_notify.png"},
    {"kouCard_select.png"},
    {"left_button_back.png"},
    {"left_button_select.png"},
    {"leftover_icon.png"},
    {"leftover_select.png"},
    {"listen_icon.png"},
    {"loadcancle_icon.png"},
    {"loadcancle_select.png"},
    {"loading_back.png", {1, 1, 480, 320}},
    {"loading_icon.png", {2, 6, 234, 45}},
    {"localgame_menu_icon.png"},
    {"localgame_menu_select.png"},
    {"logout_icon.png"},
    {"logout_select.png"},
    {"message_back.png"},
    {"ming_action.png", {8, 1, 128, 128}},
    {"ming_icon.png"},
    {"ming_none.png"},
    {"ming_select.png"},
    {"mintrack_icon.png"},
    {"network_menu_icon.png"},
    {"network_menu_select.png"},
    {"okMenuItem_icon.png"},
    {"okMenuItem_select.png"},
    {"peng_action.png", {8, 1, 128, 128}},
    {"peng_icon.png"},
    {"peng_none.png"},
    {"peng_select.png"},
    {"pengcard_back.png"},
    {"piaoone_icon.png"},
    {"piaoone_select.png"},
    {"piaotwo_icon.png"},
    {"piaotwo_select.png"},
    {"placeview_back.png", {1, 1, 189, 87}},
    {"placeview_select.png", {1, 1, 189, 87}},
    {"playangin_icon.png"},
    {"playangin_select.png"},
    {"putong_icon.png"},
    {"putong_select.png"},
    {"register_back.png", {1, 1, 480, 320}},
    {"register_icon.png"},
    {"register_select.png"},
    {"replay_back_icon.png"},
    {"replay_back_select.png"},
    {"replay_forward_icon.png"},
    {"replay_forward_select.png"},
    {"replay_pause_icon.png"},
    {"replay_pause_select.png"},
    {"replay_play_icon.png"},
    {"replay_play_select.png"},
    {"replay_speed_icon.png"},
    {"replay_speed_select.png"},
    {"right_button_back.png"},
    {"right_button_select.png"},
    {"round_action.png", {5, 1, 50, 50}},
    {"selectgang_icon.png"},
    {"selectpart_icon.png"},
    {"settings_back.png"},
    {"settings_icon.png"},
    {"settings_menu_icon.png"},
    {"settings_menu_select.png"},
    {"settings_select.png"},
    {"sice_back.png"},
    {"sice_icon_1.png", {9, 1, 53, 50}},
    {"sice_icon_2.png", {9, 1, 53, 50}},
    {"smallface_back.png"},
    {"sparrow_back.png", {9, 3, 22, 32}},
    {"sparrow_front.png", {9, 4, 30, 45}},
    {"sparrow_leftback.png", {9, 3, 30, 22}},
    {"sparrow_rightback.png", {9, 3, 30, 22}},
    {"sparrowleft.png", {7, 1, 36, 37}},
    {"sparrowright.png", {7, 1, 36, 37}},
    {"startimage.png", {1, 1, 480, 320}},
    {"state_general_icon.png"},
    {"state_hot_icon.png"},
    {"state_houseFull_icon.png"},
    {"state_idle_icon.png"},
    {"stustee_icon.png"},
    {"stustee_select.png"},
    {"textfield_back.png"},
    {"thumb_icon.png"},
    {"time_back.png"},
    {"time_number.png", {10, 1, 12, 14}},
    {"trustee.png", {1, 1, 32, 32}},
    {"user_ready.png"},
    {"userinfo_back.png"},
    {"waithint_back.png"},
    {"win_back.png"},
    {"xiangfan_icon.png"},
    {"xiangfan_select.png"},
    {"zimo.png"},
};

// Names that follow no numbering and so have to be written out. They are used as file names, so
// upper and lower case must match the files.
const char* const kGeneralEffects[] = {
    "android.wav",    "DRAW_SICE.wav", "GAME_END.wav", "GAME_LOSE.wav", "GAME_LOST.wav",
    "GAME_START.wav", "GAME_WARN.wav", "GAME_WIN.wav", "OUT_CARD.wav",  "SEND_CARD.wav",
};

// The pattern has to take a number, a string and a number in this order, as nothing checks it
// against the arguments. Longer results are cut to 63 characters; the longest name made here, such
// as 0_REPLACE_1.wav, has 15.
std::string format(const char* pattern, int a, const std::string& s, int b) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, a, s.c_str(), b);
    return buffer;
}

// For patterns with a single number; the same limit of 63 characters holds.
std::string format(const char* pattern, int a) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, a);
    return buffer;
}

// The order is pictures, effects, music. A sound's kind is read from the end of its name, so an
// effect that is not an .mp3 is listed as Wav.
std::vector<ExpectedResource> buildCatalog() {
    std::vector<ExpectedResource> all;
    for (const PictureEntry& p : kPictures) all.push_back({p.name, ResourceKind::Png, p.grid});
    for (const std::string& name : preloadedEffects()) {
        // The length is tested first because size() - 4 would wrap round for a shorter name, and
        // compare would then throw.
        bool mp3 = name.size() > 4 && name.compare(name.size() - 4, 4, ".mp3") == 0;
        all.push_back({name, mp3 ? ResourceKind::Mp3 : ResourceKind::Wav, {}});
    }
    // Added by hand because the music is not among the preloaded effects.
    all.push_back({"backmusic.mp3", ResourceKind::Mp3, {}});
    return all;
}

}  // namespace

// The lambda fills the list during the first call, and later calls return the same one, so the
// reference stays valid until the program ends. It holds 27 names: the eight written out, nine S_,
// nine T_ and TING.
const std::vector<std::string>& announcementNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n = {"capao", "CHI_HU", "F_1",  "F_2",
                                      "F_3",   "GANG",   "PENG", "REPLACE"};
        for (int i = 1; i <= 9; ++i) n.push_back("S_" + std::to_string(i));
        for (int i = 1; i <= 9; ++i) n.push_back("T_" + std::to_string(i));
        n.push_back("TING");
        return n;
    }();
    return names;
}

// Builds a new list on each call, which the caller owns. It has 179 names: 10 general effects, 13
// notes, 2 * 2 * 27 = 108 announcements and 2 * 24 = 48 phrases.
std::vector<std::string> preloadedEffects() {
    std::vector<std::string> effects(std::begin(kGeneralEffects), std::end(kGeneralEffects));
    // Both ends are included, so this gives sound_14.mp3 to sound_26.mp3.
    for (int note = 14; note <= 26; ++note) effects.push_back(format("sound_%d.mp3", note));
    for (int dialect = 0; dialect <= 1; ++dialect) {
        for (int voice = 1; voice <= 2; ++voice) {
            for (const std::string& name : announcementNames()) {
                // Dialect 0, name S_3 and voice 2 give 0_S_3_2.wav. Each announcement needs a file
                // for all four pairs of dialect and voice.
                effects.push_back(format("%d_%s_%d.wav", dialect, name, voice));
            }
        }
    }
    for (int voice = 1; voice <= 2; ++voice) {
        for (int phrase = 0; phrase < 24; ++phrase) {
            // The factor of 1000 keeps the voices apart: voice 1 has 1000.wav to 1023.wav, and
            // voice 2 has 2000.wav to 2023.wav.
            effects.push_back(format("%d.wav", voice * 1000 + phrase));
        }
    }
    return effects;
}

// A static inside the function is built when first asked for, so code that runs before main in
// another source file would also get a complete list.
const std::vector<ExpectedResource>& expectedResources() {
    static const std::vector<ExpectedResource> all = buildCatalog();
    return all;
}

}  // namespace tw::resources
