// Resource ids of the framework tests' own resources (framework_tests.rc),
// chosen clear of the program's.
#pragma once

// Dialog bar templates: a child template, and one written as a pop-up
// that the bar must turn into a child.
#define IDD_TEST_BAR       9100
#define IDD_TEST_BAR_POPUP 9101
#define IDC_TEST_LABEL     9110
#define IDC_TEST_SLIDER    9111
#define IDC_TEST_VSLIDER   9112
#define IDC_TEST_BUTTON    9113

// A modal dialog, in English and German.
#define IDD_TEST_MODAL  9200
#define IDC_TEST_NAME   9210
#define IDC_TEST_NUMBER 9211
#define IDC_TEST_CHECK  9212
#define IDC_TEST_COMBO  9213

// Strings of one string-table block (ids 9296 to 9311) that the languages
// carry differently: in English and German, in English only, empty in
// German, in Danish only.
#define IDS_TEST_IN_BOTH         9296
#define IDS_TEST_ENGLISH_ONLY    9297
#define IDS_TEST_EMPTY_IN_GERMAN 9298
#define IDS_TEST_DANISH_ONLY     9299
#define IDS_TEST_ALSO_IN_BOTH    9311

// Commands of the test toolbar; their strings are "prompt\ntip" or one text.
#define ID_TEST_FIRST  52001
#define ID_TEST_SECOND 52002
#define ID_TEST_THIRD  52003
#define ID_TEST_FOURTH 52004

// Bar ids of the test frame.
#define ID_TEST_TOOLBAR_A 59408
#define ID_TEST_TOOLBAR_B 59409
#define ID_TEST_TOOLBAR_C 59410
#define ID_TEST_DIALOGBAR 59411
#define ID_TEST_TOOLBAR_D 59412
