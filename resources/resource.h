// Resource identifiers of the program. Included by the resource scripts and
// by C++ code (portable code included): definitions only.
#pragma once

// Icons
#define IDI_MAINFRAME 128

// String table: failure messages (see OpResult)
#define IDS_NOT_ORVEL_DEVICE         102
#define IDS_ERROR                    103
// A string is loaded by its number alone, so a new message needs a number that no IDS_ entry in
// the whole file uses, not just none in this block: 123 to 130, for instance, already belong to
// other texts.
#define IDS_COM_INIT_FAILED          105
#define IDS_NO_FILTER_GRAPH          106
#define IDS_NO_MEDIA_CONTROL         107
#define IDS_NO_MEDIA_EVENT           108
#define IDS_NO_VIDEO_WINDOW          109
#define IDS_NO_BASIC_VIDEO           110
#define IDS_NO_INPUT_FILTER          111
#define IDS_NO_PIN                   112
#define IDS_NO_VIDEO_FILTER          113
#define IDS_NO_RENDERER              114
#define IDS_GRAPH_NOT_STARTED        115
#define IDS_GRAPH_NOT_STOPPED        116
#define IDS_RENDERER_PROPERTIES      117
#define IDS_DEVICE_QUERY_FAILED      119
#define IDS_DEVICE_COMMUNICATION     120
#define IDS_SET_PROPERTY_FAILED      121
#define IDS_NOT_INITIALIZED          122
// The failure messages are not one run: they jump from 122 to 135 and on to 159, and 162 to 164
// are ordinary snapshot texts. A range test on the number cannot tell a failure from another text.
#define IDS_INSUFFICIENT_POWER       135
#define IDS_NO_SPLIT_MAGNIFIER       159
#define IDS_ACCELERATION_UNAVAILABLE 160
#define IDS_SNAPSHOT_NOT_SAVED       161
#define IDS_SNAPSHOT_NO_PICTURE      165
#define IDS_SNAPSHOT_NOT_COPIED      166

// String table: other texts
#define IDS_BAR_CAMERA            123
#define IDS_BAR_IMAGE_SETTINGS    124
#define IDS_BAR_IMAGE_MODES       125
#define IDS_BAR_ADVANCED_SETTINGS 126
#define IDS_DEFAULT_PRESET_LOCKED 127
// The icon, the main menu and an accelerator table also have the number 128. Windows looks a
// resource up by type and number together, so they do not clash.
#define IDS_APP_TITLE             128
#define IDS_BAR_ASPECT            129
#define IDS_LOCALE_DEPENDENT      130
#define IDS_SNAPSHOT_FILTER       138
#define IDS_SNAPSHOT_FILE_NAME    162
#define IDS_SNAPSHOT_COPIED       163
#define IDS_SNAPSHOT_SAVED        164

// Commands
#define ID_APP_EXIT_FILE  32774
// Differs from ID_APP_EXIT_FILE, so code that routes or updates commands by number has to name
// both.
#define ID_APP_EXIT_POPUP 32779

// Menus
#define IDR_MAINFRAME  128
#define IDR_VIEW_POPUP 153

// Video configuration and aspect commands
#define ID_VIDEO_ACCELERATION   140
// WM_COMMAND carries the id in 16 bits and the system commands start at 0xF000 (61440), so command
// numbers must stay below that. 42003 is the highest command here.
#define ID_ROTATE               42003
// The three turned positions are consecutive (40121 to 40123) but this one is not next to them.
// Subtracting it from ID_ROTATION_LEFT gives 4, so a rotation index needs a lookup.
#define ID_ROTATION_NORMAL      40117
#define ID_ROTATION_LEFT        40121
#define ID_ROTATION_UPSIDE_DOWN 40122
#define ID_ROTATION_RIGHT       40123
// Stretch, clip and zoom form a run, but 32788 right after it is ID_VIEW_FULLSCREEN, so a fourth
// choice cannot simply be appended.
#define ID_ASPECT_STRETCH       32785
#define ID_ASPECT_CLIP          32786
#define ID_ASPECT_ZOOM          32787
#define ID_ASPECT_TOGGLE        40301

// Toolbars: an ORVEL_TOOLBAR button list and a BITMAP strip each
#define IDR_TOOLBAR_CAMERA      230
#define IDR_TOOLBAR_IMAGE_MODES 231
#define IDR_TOOLBAR_ASPECT      232
// Frame window modes, bars and the About box
#define ID_VIEW_TITLEBAR              32772
#define ID_VIEW_MENUBAR               32773
#define ID_VIEW_MAXIMIZED             32780
#define ID_VIEW_FULLSCREEN            32788
#define ID_VIEW_ALWAYS_ON_TOP         33005
#define ID_VIEW_TOOLBAR_CAMERA        32846
#define ID_VIEW_TOOLBAR_IMAGE_MODES   32848
#define ID_VIEW_BAR_IMAGE_SETTINGS    32849
#define ID_VIEW_TOOLBAR_ASPECT        32891
#define ID_VIEW_BAR_ADVANCED_SETTINGS 32913
#define ID_APP_ABOUT                  33000
// Window ids of the bars, distinct from the ID_VIEW_TOOLBAR_ command numbers. They keep the order
// of the IDR_TOOLBAR_ resources: each is its resource number plus 59178, as in 230 + 59178 =
// 59408.
#define IDW_TOOLBAR_CAMERA            59408
#define IDW_TOOLBAR_IMAGE_MODES       59409
#define IDW_TOOLBAR_ASPECT            59410
#define IDD_ABOUTBOX                  147
#define IDC_ABOUT_VERSION             1029
// Control numbers have to be unique only within one dialog. 1022 is also IDC_DEVICE_INFO_TYPE,
// which does no harm as long as the two controls sit in different dialogs.
#define IDC_ABOUT_ZOOMTEXT            1022
#define IDC_ABOUT_NOTE                1030
// The image-settings bar (dialog 152): sliders and their labels
#define IDD_IMAGE_SETTINGS    152
// Contrast lies outside the run of the other sliders. Its label is 2 higher (1015), while the
// other labels are 11 above their sliders (1005 and 1016), so a label cannot be found by one fixed
// offset.
#define IDC_SLIDER_CONTRAST   1013
#define IDC_SLIDER_BRIGHTNESS 1005
#define IDC_SLIDER_TINT       1006
#define IDC_SLIDER_SATURATION 1007
#define IDC_SLIDER_SHARPNESS  1008
#define IDC_SLIDER_BACKGROUND 1009
#define IDC_LABEL_CONTRAST    1015
#define IDC_LABEL_BRIGHTNESS  1016
#define IDC_LABEL_TINT        1017
#define IDC_LABEL_SATURATION  1018
#define IDC_LABEL_SHARPNESS   1019
#define IDC_LABEL_BACKGROUND  1020
// The advanced-settings bar (dialog 40151)
#define IDD_ADVANCED_SETTINGS      40151
// In this bar each label is its slider plus 7, from 40014 and 40021 up to 40019 and 40026. A
// slider added at 40020 would keep that offset only with a label at 40027, which is already
// ID_SERIAL_NUMBER_SET.
#define IDC_SLIDER_APERTURE        40014
#define IDC_SLIDER_PREAMPLIFIER    40015
#define IDC_SLIDER_ADC_CONTRAST    40016
#define IDC_SLIDER_ADC_BRIGHTNESS  40017
#define IDC_SLIDER_ADC_SATURATION  40018
#define IDC_SLIDER_THRESHOLD_WIDTH 40019
#define IDC_LABEL_APERTURE         40021
#define IDC_LABEL_PREAMPLIFIER     40022
#define IDC_LABEL_ADC_CONTRAST     40023
#define IDC_LABEL_ADC_BRIGHTNESS   40024
#define IDC_LABEL_ADC_SATURATION   40025
#define IDC_LABEL_THRESHOLD_WIDTH  40026
// Camera and image commands
#define ID_ZOOM_OUT_NEAR        32907
#define ID_ZOOM_IN_NEAR         32908
#define ID_ZOOM_OUT_FAR         32909
#define ID_ZOOM_IN_FAR          32910
#define ID_AUTOFOCUS            32801
#define ID_LIGHTS               32803
// By value the order is positive, negative, colour (32812 to 32814), not the order of these lines.
#define ID_MODE_COLOR           32814
#define ID_MODE_POSITIVE        32812
#define ID_MODE_NEGATIVE        32813
#define ID_COLORS_BLACK_WHITE   32826
#define ID_COLORS_BLACK_RED     32827
#define ID_COLORS_BLACK_GREEN   32828
#define ID_COLORS_BLACK_YELLOW  32829
#define ID_COLORS_BLUE_YELLOW   32830
// 32831 is skipped, so the colour pairs are not a run. This is the sixth pair, index 5, yet its
// distance from ID_COLORS_BLACK_WHITE is 6.
#define ID_COLORS_BLACK_BLUE    32832
#define ID_COLORS_BLACK_CYAN    32833
#define ID_COLORS_BLACK_MAGENTA 32834
#define ID_TOGGLE_MODE          32915
#define ID_TOGGLE_COLORS        32916
#define ID_MORE_CONTRAST        32919
#define ID_LESS_CONTRAST        32920
// From here the lower number means less, but contrast and sharpness have more first. The direction
// of a step cannot be read from whether the number is odd or even or comes first.
#define ID_LESS_BRIGHTNESS      32922
#define ID_MORE_BRIGHTNESS      32923
#define ID_LESS_TINT            32924
#define ID_MORE_TINT            32925
#define ID_LESS_SATURATION      32926
#define ID_MORE_SATURATION      32927
#define ID_MORE_SHARPNESS       32928
#define ID_LESS_SHARPNESS       32929
#define ID_LESS_BACKGROUND      32930
#define ID_MORE_BACKGROUND      32931
#define ID_SNAPSHOT_FILE        33002
// This command and ID_VIDEO_ACCELERATION (140) are numbered far below the others, which start
// above 32768. A test for commands by that lower bound would miss both.
#define ID_SNAPSHOT_CLIPBOARD   139

// Commands, dialogs and tables shared by the presets, dialogs, hotkeys and
// split screen
#define ID_VIDEOSETTINGS_LOAD_1             32873
// The load numbers run from 32873 to 32878 and the save numbers follow at once, so a preset's save
// command is its load command plus 6.
#define ID_VIDEOSETTINGS_LOAD_2             32874
#define ID_VIDEOSETTINGS_LOAD_3             32875
#define ID_VIDEOSETTINGS_LOAD_4             32876
#define ID_VIDEOSETTINGS_LOAD_5             32877
#define ID_VIDEOSETTINGS_LOAD_6             32878
#define ID_VIDEOSETTINGS_SAVE_1             32879
#define ID_VIDEOSETTINGS_SAVE_2             32880
#define ID_VIDEOSETTINGS_SAVE_3             32881
#define ID_VIDEOSETTINGS_SAVE_4             32882
#define ID_VIDEOSETTINGS_SAVE_5             32883
#define ID_VIDEOSETTINGS_SAVE_6             32884
// Presets 1 to 4 are consecutive, but 5 and 6 continue at 32868. Subtracting this number works for
// the first four only: preset 5 would give 14 instead of 4.
#define ID_WINDOWPOSITION_LOAD_1            32854
#define ID_WINDOWPOSITION_LOAD_2            32855
#define ID_WINDOWPOSITION_LOAD_3            32856
#define ID_WINDOWPOSITION_LOAD_4            32857
#define ID_WINDOWPOSITION_LOAD_5            32868
#define ID_WINDOWPOSITION_LOAD_6            32869
// The save numbers do not follow the preset order: 32859 is preset 4, while 32860 and 32861 are
// presets 2 and 3. Code that computed the preset from the number would store a window position in
// the wrong place.
#define ID_WINDOWPOSITION_SAVE_1            32858
#define ID_WINDOWPOSITION_SAVE_2            32860
#define ID_WINDOWPOSITION_SAVE_3            32861
#define ID_WINDOWPOSITION_SAVE_4            32859
#define ID_WINDOWPOSITION_SAVE_5            32870
#define ID_WINDOWPOSITION_SAVE_6            32871
#define ID_ACTIVATE_APPLICATION             32932
#define ID_ACTIVATEANDSHOW_APPLICATION      32933
#define ID_ACTIVATEANDMINIMIZE_APPLICATION  32934
#define ID_TOGGLEMAGNIFICATIONMODE          40302
// The split commands count downwards from here: top, bottom, left and right are 1 to 4 below this
// number.
#define ID_SPLIT_NONE                       40236
#define ID_SPLIT_TOP                        40235
#define ID_SPLIT_BOTTOM                     40234
#define ID_SPLIT_LEFT                       40233
#define ID_SPLIT_RIGHT                      40232
#define ID_SETTINGS_VIDEO_SOURCE            32795
#define ID_SETTINGS_LANGUAGE                32893
#define ID_SETTINGS_HOTKEYS                 32911
#define ID_HELP_DEVICE_INFO                 32894
#define ID_SERIAL_NUMBER_SET                40027
#define ID_SERIAL_NUMBER_GET                40029
#define ID_REPROGRAM_USB_EEPROM             40030
#define IDC_SERIAL_NUMBER                   1028
#define IDD_VIDEO_SOURCE                    148
#define IDD_LANGUAGE                        149
#define IDD_HARDWARE_INFO                   150
#define IDD_SHORTCUTS                       157
#define IDD_CHANGE_SHORTCUT                 158
#define IDR_ACCELERATORS                    128
#define IDR_GLOBAL_ACCELERATORS             40124
#define IDS_CONFIRM_DEFAULT_HOTKEYS         134
#define IDS_FAMILY_GARNET                   136
#define IDS_FAMILY_NOMAD                    137

// Hotkeys: command catalogue, accelerator tables, shortcut dialogs (157, 158)
#define IDS_COLUMN_DESCRIPTION         132
#define IDS_COLUMN_HOTKEY              133
// Numbered far away from the other two column titles, 132 and 133, so a loop over consecutive
// string numbers would not reach it.
#define IDS_COLUMN_GLOBAL_HOTKEY       40125
#define IDS_GLOBAL_HOTKEYS_UNAVAILABLE 170
#define IDS_HOTKEY_IN_USE              171
#define IDS_HOTKEY_SHARED              172
#define IDC_HOTKEY_FAMILY              1000
#define IDC_HOTKEY_LIST                1027
// 3 is also the value of the standard IDABORT. It differs from IDOK (1) and IDCANCEL (2), so a
// press is not mistaken for closing the dialog either way.
#define IDC_HOTKEY_DEFAULTS            3
#define IDC_HOTKEY_LOCAL               1028
#define IDC_HOTKEY_GLOBAL              1029
// Equal to IDC_HOTKEY_FAMILY, so the two controls must not be put into the same dialog: a lookup
// by number would find just one of them.
#define IDC_HOTKEY_GLOBAL_ON           1000

// Image presets and the device information dialog (150)
#define IDC_DEVICE_INFO_IDENTIFICATION   1021
#define IDC_DEVICE_INFO_TYPE             1022
#define IDC_DEVICE_INFO_FIRMWARE_VERSION 1023
#define IDC_DEVICE_INFO_FIRMWARE_DATE    1024
#define IDC_DEVICE_INFO_SERIAL_NUMBER    1025
// Stands apart from the run 1021 to 1025 of the other fields, so a loop over that run leaves this
// field out.
#define IDC_DEVICE_INFO_USB_IDENTITY     1041
#define IDS_INFO_NOT_AVAILABLE           200
#define IDS_INFO_NO_ANSWER               201
#define IDS_CONFIRM_SERIAL_SET           202
#define IDS_CONFIRM_EEPROM               203
#define IDS_SERIAL_STORED                204
#define IDS_SERIAL_NOT_STORED            205
#define IDS_SERIAL_READ                  206
#define IDS_SERIAL_NO_ANSWER             207
#define IDS_SERVICE_NO_CONTROLLER        208
#define IDS_SERIAL_TOO_LONG              209
#define IDS_EEPROM_REQUESTED             210
#define IDS_EEPROM_NOT_REQUESTED         211
#define IDS_SERVICE_CANCELLED            212

// Window presets

// Video source (148) and language (149) dialogs
#define IDC_VIDEO_SOURCE_LABEL 1001
// The video source and language dialogs use the same numbers for list and label. A handler has to
// know which dialog sent the message before it acts on 1000 or 1001.
#define IDC_VIDEO_SOURCE_LIST  1000
#define IDC_LANGUAGE_LABEL     1001
#define IDC_LANGUAGE_LIST      1000
#define IDC_LANGUAGE_NOTE      1002

// Diagnostic figures in the status bar ("Diag"): the pane (its string is
// the widest text it shows, which sizes it), the figures' format (frames
// per second, then milliseconds per frame) and the text without frames.
#define IDS_DIAG_PANE                    260
// A format string: its placeholders have to match the number, order and types of the arguments the
// code passes, in every wording of the text.
#define IDS_DIAG_FIGURES                 261
#define IDS_DIAG_NO_FRAMES               262

// The camera pulled out and plugged in again (status-bar notes)
#define IDS_CAMERA_DISCONNECTED 250
#define IDS_CAMERA_RECONNECTED  251
#define IDS_CAMERA_NOT_REOPENED 252

// The names a screen reader hears for the status bar's panes (270)
#define IDS_STATUS_PANE_MESSAGES 270
#define IDS_STATUS_PANE_CAPS     271
// The four pane names are consecutive, in the order messages, Caps, Num, Scroll.
#define IDS_STATUS_PANE_NUM      272
#define IDS_STATUS_PANE_SCROLL   273
