#include "magnifier/render_notice_win.h"

// Neither magnifier link is present in this build yet: nothing holds the
// split, so there is nobody to tell.
bool BeginMagnifierRender(MagnifierKind magnifier, DWORD /*processId*/, DWORD /*threadId*/)
{
    return magnifier == MagnifierKind::Vantor;
}

void EndMagnifierRender(MagnifierKind /*magnifier*/, DWORD /*processId*/) {}
