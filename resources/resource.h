// Resource identifiers of the program. Included by the resource scripts and
// by C++ code (portable code included): definitions only.
#pragma once

// Icons
#define IDI_MAINFRAME                   128

// String table: failure messages (see OpResult)
#define IDS_NOT_ORVEL_DEVICE            102
#define IDS_ERROR                       103
#define IDS_COM_INIT_FAILED             105
#define IDS_NO_FILTER_GRAPH             106
#define IDS_NO_MEDIA_CONTROL            107
#define IDS_NO_MEDIA_EVENT              108
#define IDS_NO_VIDEO_WINDOW             109
#define IDS_NO_BASIC_VIDEO              110
#define IDS_NO_INPUT_FILTER             111
#define IDS_NO_PIN                      112
#define IDS_NO_VIDEO_FILTER             113
#define IDS_NO_RENDERER                 114
#define IDS_GRAPH_NOT_STARTED           115
#define IDS_GRAPH_NOT_STOPPED           116
#define IDS_RENDERER_PROPERTIES         117
#define IDS_DEVICE_QUERY_FAILED         119
#define IDS_DEVICE_COMMUNICATION        120
#define IDS_SET_PROPERTY_FAILED         121
#define IDS_NOT_INITIALIZED             122
#define IDS_INSUFFICIENT_POWER          135
#define IDS_NO_SPLIT_MAGNIFIER          159

// String table: other texts
#define IDS_BAR_CAMERA                  123
#define IDS_BAR_IMAGE_SETTINGS          124
#define IDS_BAR_IMAGE_MODES             125
#define IDS_BAR_ADVANCED_SETTINGS       126
#define IDS_DEFAULT_PRESET_LOCKED       127
#define IDS_APP_TITLE                   128
#define IDS_BAR_ASPECT                  129
#define IDS_LOCALE_DEPENDENT            130
#define IDS_SNAPSHOT_FILTER             138

// Commands
#define ID_APP_EXIT_FILE                32774
#define ID_APP_EXIT_POPUP               32779

// Menus
#define IDR_MAINFRAME                   128
#define IDR_VIEW_POPUP                  153

// Video configuration and aspect commands
#define ID_VIDEO_ACCELERATION           140
#define ID_ROTATE                       42003
#define ID_ROTATION_NORMAL              40117
#define ID_ROTATION_LEFT                40121
#define ID_ROTATION_UPSIDE_DOWN         40122
#define ID_ROTATION_RIGHT               40123
#define ID_ASPECT_STRETCH               32785
#define ID_ASPECT_CLIP                  32786
#define ID_ASPECT_ZOOM                  32787
#define ID_ASPECT_TOGGLE                40301

// Toolbars: an ORVEL_TOOLBAR button list and a BITMAP strip each
#define IDR_TOOLBAR_CAMERA              230
#define IDR_TOOLBAR_IMAGE_MODES         231
#define IDR_TOOLBAR_ASPECT              232
