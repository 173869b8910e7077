// win_display.h -- display settings and the mouse cursor of the Win32 subset.
#pragma once

#include "platform/subset/win_types.h"

// Holds the display-mode record with its field bits and result codes, and the calls that change
// the mode, show the cursor and count displays. A caller fills in the size, the depth and the bits
// that mark them, then passes the record to ChangeDisplaySettingsA.
#define CCHDEVICENAME 32
#define CCHFORMNAME 32

typedef struct _devicemodeA {
    BYTE dmDeviceName[CCHDEVICENAME];
    WORD dmSpecVersion;
    WORD dmDriverVersion;
    // Must be sizeof(DEVMODEA); RefuseUnknownDisplayMode aborts on any other value.
    WORD dmSize;
    WORD dmDriverExtra;
    // Must be exactly the three DM_ bits below, together 0x001C0000; one more or one less is
    // refused.
    DWORD dmFields;
    // Both views cover the same 16 bytes: eight shorts, or a POINT and two DWORDs.
    union {
        struct {
            short dmOrientation;
            short dmPaperSize;
            short dmPaperLength;
            short dmPaperWidth;
            short dmScale;
            short dmCopies;
            short dmDefaultSource;
            short dmPrintQuality;
        };
        struct {
            POINT dmPosition;
            DWORD dmDisplayOrientation;
            DWORD dmDisplayFixedOutput;
        };
    };
    short dmColor;
    short dmDuplex;
    short dmYResolution;
    short dmTTOption;
    short dmCollate;
    BYTE dmFormName[CCHFORMNAME];
    WORD dmLogPixels;
    DWORD dmBitsPerPel;
    DWORD dmPelsWidth;
    DWORD dmPelsHeight;
    union {
        DWORD dmDisplayFlags;
        DWORD dmNup;
    };
    DWORD dmDisplayFrequency;
    DWORD dmICMMethod;
    DWORD dmICMIntent;
    DWORD dmMediaType;
    DWORD dmDitherType;
    DWORD dmReserved1;
    DWORD dmReserved2;
    DWORD dmPanningWidth;
    DWORD dmPanningHeight;
} DEVMODEA;

#define DM_BITSPERPEL 0x00040000L
#define DM_PELSWIDTH 0x00080000L
#define DM_PELSHEIGHT 0x00100000L

#define CDS_FULLSCREEN 0x00000004

#define SM_CMONITORS 80

// Success is zero, so compare with this name instead of testing the result as true or false.
#define DISP_CHANGE_SUCCESSFUL 0
#define DISP_CHANGE_FAILED -1
#define DISP_CHANGE_BADMODE -2

LONG WINAPI ChangeDisplaySettingsA(DEVMODEA* mode, DWORD flags);
int WINAPI ShowCursor(BOOL show);
// SM_CMONITORS only: the number of displays, 0 when no display can be opened.
int WINAPI GetSystemMetrics(int index);
