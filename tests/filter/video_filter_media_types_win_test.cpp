// Media type negotiation of the video filter: what the input accepts, what
// the output offers, and how both ends of a graph connect.
#include "tests/filter/video_filter_test_util_win.h"

#include <cstring>
#include <string>

namespace orvel::test {
namespace {

using dshow::CMediaType;

using VideoFilterMediaTypeTest = ComTest;

// The FOURCC as a little-endian number: the bytes 0x59, 0x55, 0x59, 0x32 in memory are the letters
// Y, U, Y, 2. biCompression holds the code in this form.
constexpr DWORD kYuy2 = 0x32595559;
constexpr DWORD kUyvy = 0x59565955;

//---------------------------------------------------------------------------
// Input acceptance

TEST_F(VideoFilterMediaTypeTest, InputAcceptsPackedVideoWithAFullFormatAndImage)
{
    // The pin is asked on its own, without a graph or a connection, so the answers depend on the
    // proposed type alone.
    ComPtr<IBaseFilter> filter;
    ASSERT_HRESULT_SUCCEEDED(CreateVideoFilter(filter));
    ComPtr<IPin> input = FirstPin(filter.Get(), PINDIR_INPUT);
    ASSERT_NE(nullptr, input.Get());

    // Each row changes one thing of a valid 720 x 576 YUY2 type.
    struct Case {
        const char* name;
        // Alters a fresh valid type in place. The lambdas in the table capture nothing, which is
        // what lets them convert to this plain function pointer.
        void (*change)(CMediaType& mt);
        bool videoInfo2;
        // S_FALSE is the refusal here, not an error code. It passes SUCCEEDED(), so the test
        // compares the exact value, and a caller has to look for S_OK.
        HRESULT expected;
    };
    // clang-format off
    const Case cases[] = {
        {"valid YUY2", [](CMediaType&) {}, false, S_OK},
        {"valid YUY2 in VIDEOINFOHEADER2", [](CMediaType&) {}, true, S_OK},
        {"UYVY", [](CMediaType& mt) { mt.subtype = MEDIASUBTYPE_UYVY; }, false, S_OK},
        {"UYVY in VIDEOINFOHEADER2", [](CMediaType& mt) { mt.subtype = MEDIASUBTYPE_UYVY; }, true, S_OK},
        {"audio major type", [](CMediaType& mt) { mt.majortype = MEDIATYPE_Audio; }, false, S_FALSE},
        {"RGB24 subtype", [](CMediaType& mt) { mt.subtype = MEDIASUBTYPE_RGB24; }, false, S_FALSE},
        {"YV12 subtype", [](CMediaType& mt) { mt.subtype = MEDIASUBTYPE_YV12; }, false, S_FALSE},
        {"wave format type", [](CMediaType& mt) { mt.formattype = FORMAT_WaveFormatEx; }, false, S_FALSE},
        {"VideoInfo2 tag on a VIDEOINFOHEADER", [](CMediaType& mt) { mt.formattype = FORMAT_VideoInfo2; }, false, S_FALSE},
        {"block one byte short", [](CMediaType& mt) { mt.cbFormat -= 1; }, false, S_FALSE},
        {"VIDEOINFOHEADER2 block one byte short", [](CMediaType& mt) { mt.cbFormat -= 1; }, true, S_FALSE},
        {"no block behind the size", [](CMediaType& mt) { ::CoTaskMemFree(mt.pbFormat); mt.pbFormat = nullptr; }, false, S_FALSE},
        {"image one byte short", [](CMediaType& mt) { VideoBitmapHeader(mt)->biSizeImage -= 1; }, false, S_FALSE},
        {"image one byte short in VIDEOINFOHEADER2", [](CMediaType& mt) { VideoBitmapHeader(mt)->biSizeImage -= 1; }, true, S_FALSE},
        {"image larger than needed", [](CMediaType& mt) { VideoBitmapHeader(mt)->biSizeImage += 4096; }, false, S_OK},
        {"bottom-up height", [](CMediaType& mt) { VideoBitmapHeader(mt)->biHeight = -576; }, false, S_OK},
        {"negative width", [](CMediaType& mt) { VideoBitmapHeader(mt)->biWidth = -720; }, false, S_FALSE},
        {"other compression value", [](CMediaType& mt) { VideoBitmapHeader(mt)->biCompression = 0x12345678; }, false, S_OK},
        {"no bit count", [](CMediaType& mt) { VideoBitmapHeader(mt)->biBitCount = 0; }, false, S_OK},
        {"no sample size", [](CMediaType& mt) { mt.lSampleSize = 0; }, false, S_OK},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each row, so that no change leaks into the next one; one row even frees
        // the format block. The valid image takes 720 * 576 * 2 = 829440 bytes, so 829439 is
        // refused while 4096 bytes more are accepted.
        CMediaType mt = MakeVideoType(MEDIASUBTYPE_YUY2, 720, 576, c.videoInfo2);
        c.change(mt);
        EXPECT_EQ(c.expected, input->QueryAccept(&mt));
    }
    // A null type is a caller's error and gets a failure code, unlike the unsuitable types above,
    // which get S_FALSE.
    EXPECT_EQ(E_POINTER, input->QueryAccept(nullptr));
}

TEST_F(VideoFilterMediaTypeTest, InputConnectionCompletesBitCountAndCompression)
{
    CMediaType type = MakeVideoType(MEDIASUBTYPE_YUY2, 720, 576);
    // Neither value stops the connection, but whoever reads the connected header needs usable
    // ones. The pin must therefore report what follows from the subtype, not what was proposed.
    VideoBitmapHeader(type)->biCompression = 0x12345678;
    VideoBitmapHeader(type)->biBitCount = 0;
    FilterChain chain;
    ASSERT_HRESULT_SUCCEEDED(chain.Build(type, {}));

    AM_MEDIA_TYPE connected{};
    ASSERT_EQ(S_OK, FirstPin(chain.filter.Get(), PINDIR_INPUT)->ConnectionMediaType(&connected));
    ASSERT_NE(nullptr, VideoBitmapHeader(connected));
    EXPECT_EQ(kYuy2, VideoBitmapHeader(connected)->biCompression);
    // YUY2 packs two pixels into four bytes, which makes 16 bits a pixel.
    EXPECT_EQ(16, VideoBitmapHeader(connected)->biBitCount);
    // ConnectionMediaType hands out a copy whose format block belongs to the caller. FreeMediaType
    // releases that block but not the structure, which is on the stack here.
    dshow::FreeMediaType(connected);
}

TEST_F(VideoFilterMediaTypeTest, GraphRefusesShortImagesAndForeignTypesAtTheInput)
{
    struct Case {
        const char* name;
        void (*change)(CMediaType& mt);
    };
    // clang-format off
    const Case cases[] = {
        {"image one byte short", [](CMediaType& mt) { VideoBitmapHeader(mt)->biSizeImage -= 1; }},
        {"format block short", [](CMediaType& mt) { mt.cbFormat = 60; }},
        {"RGB32 subtype", [](CMediaType& mt) { mt.subtype = MEDIASUBTYPE_RGB32; }},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMediaType type = MakeVideoType(MEDIASUBTYPE_YUY2, 720, 576);
        // A cbFormat of 60 ends inside the 88-byte VIDEOINFOHEADER: its bitmap header starts at
        // byte 48, so only the first 12 bytes of that would be covered.
        c.change(type);
        FilterChain chain;
        const HRESULT hr = chain.Build(type, {});
        // Failure is all that is required; the code may come from any step of building the graph,
        // so it is printed rather than compared.
        EXPECT_TRUE(FAILED(hr)) << std::hex << hr;
        ComPtr<IPin> peer;
        // A refused connection must leave no trace: the input still reports that it has no peer.
        EXPECT_EQ(VFW_E_NOT_CONNECTED, FirstPin(chain.filter.Get(), PINDIR_INPUT)->ConnectedTo(&peer));
    }
}

//---------------------------------------------------------------------------
// Output types

TEST_F(VideoFilterMediaTypeTest, OutputOffersVideoInfo2ThenVideoInfoTurnedByRotation)
{
    struct Case {
        const char* name;
        GUID subtype;
        // Counted in quarter turns. With 1 and 3 the width and height change places, and so does
        // the aspect ratio: 720 x 576 at 4:3 becomes 576 x 720 at 3:4. With 0 and 2 both stay as
        // they are.
        uint8_t rotation;
        int32_t interlaced;
        bool inputVideoInfo2;
        LONG width;
        LONG height;
        DWORD aspectX;
        DWORD aspectY;
    };
    const Case cases[] = {
        {"YUY2 upright", MEDIASUBTYPE_YUY2, 0, 0, false, 720, 576, 4, 3},
        {"YUY2 quarter turn", MEDIASUBTYPE_YUY2, 1, 0, false, 576, 720, 3, 4},
        {"YUY2 half turn, interlaced", MEDIASUBTYPE_YUY2, 2, 1, false, 720, 576, 4, 3},
        {"YUY2 three-quarter turn, interlaced", MEDIASUBTYPE_YUY2, 3, 1, false, 576, 720, 3, 4},
        {"UYVY quarter turn, interlaced", MEDIASUBTYPE_UYVY, 1, 1, false, 576, 720, 3, 4},
        {"YUY2 from a VIDEOINFOHEADER2 input", MEDIASUBTYPE_YUY2, 1, 0, true, 576, 720, 3, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMediaType type = MakeVideoType(c.subtype, 720, 576, c.inputVideoInfo2);
        FilterChain chain;
        // The settings are written through the callback that receives the filter, so they are in
        // force by the time the output types are listed below.
        const HRESULT built = chain.Build(type, {}, {}, [&](IBaseFilter* f) {
            SettingsOf(f)->rotation = c.rotation;
            SettingsOf(f)->interlaced = c.interlaced;
        });
        ASSERT_HRESULT_SUCCEEDED(built);

        ComPtr<IEnumMediaTypes> types;
        ASSERT_EQ(S_OK, FirstPin(chain.filter.Get(), PINDIR_OUTPUT)->EnumMediaTypes(&types));
        AM_MEDIA_TYPE* offered[3] = {};
        ULONG count = 0;
        // Asks for one more than expected. S_FALSE with a count of two proves that the list ends
        // there; a request for two would return S_OK even if a third type followed.
        EXPECT_EQ(S_FALSE, types->Next(3, offered, &count));
        ASSERT_EQ(2u, count);

        for (ULONG i = 0; i < count; ++i) {
            const AM_MEDIA_TYPE& mt = *offered[i];
            SCOPED_TRACE(testing::Message() << "position " << i);
            EXPECT_EQ(MEDIATYPE_Video, mt.majortype);
            EXPECT_EQ(c.subtype, mt.subtype);
            // The same 829440 bytes for every rotation, since a turn moves pixels but does not
            // change their number.
            EXPECT_EQ(720u * 576u * 2u, mt.lSampleSize);
            const BITMAPINFOHEADER* bmi = VideoBitmapHeader(mt);
            ASSERT_NE(nullptr, bmi);
            EXPECT_EQ(c.width, bmi->biWidth);
            EXPECT_EQ(c.height, bmi->biHeight);
            EXPECT_EQ(720u * 576u * 2u, bmi->biSizeImage);
            // A FOURCC subtype carries its code in the first 32 bits of the GUID, so Data1 is also
            // the value expected in biCompression.
            EXPECT_EQ(c.subtype.Data1, bmi->biCompression);
        }
        // Tag and size are asserted, not just expected, because the cast below reads the block as
        // a VIDEOINFOHEADER2.
        ASSERT_EQ(FORMAT_VideoInfo2, offered[0]->formattype);
        ASSERT_EQ(sizeof(VIDEOINFOHEADER2), offered[0]->cbFormat);
        const auto* v2 = reinterpret_cast<const VIDEOINFOHEADER2*>(offered[0]->pbFormat);
        EXPECT_EQ(c.aspectX, v2->dwPictAspectRatioX);
        EXPECT_EQ(c.aspectY, v2->dwPictAspectRatioY);
        // The whole flag word is compared, so an interlaced picture must come without further
        // flags, such as one naming the first field.
        EXPECT_EQ(c.interlaced ? DWORD{AMINTERLACE_IsInterlaced} : 0u, v2->dwInterlaceFlags);
        // In units of 100 ns: 400000 is 40 ms a frame, or 25 frames a second. Rotation must not
        // touch it.
        EXPECT_EQ(400000, v2->AvgTimePerFrame);
        EXPECT_EQ(0u, v2->dwCopyProtectFlags);
        EXPECT_EQ(0u, v2->dwControlFlags);
        // The second offer describes the same picture in the older header, which has no fields for
        // the aspect ratio or interlacing; nothing of that kind can be checked here.
        EXPECT_EQ(FORMAT_VideoInfo, offered[1]->formattype);
        EXPECT_EQ(sizeof(VIDEOINFOHEADER), offered[1]->cbFormat);
        // Next gives both the structure and its format block to the caller, so DeleteMediaType is
        // needed here, not FreeMediaType.
        for (ULONG i = 0; i < count; ++i)
            dshow::DeleteMediaType(offered[i]);

        // Skip and Clone see the same two types.
        ASSERT_EQ(S_OK, types->Reset());
        EXPECT_EQ(S_OK, types->Skip(1));
        ComPtr<IEnumMediaTypes> clone;
        // The clone takes over the position as well as the list. After Reset and Skip(1) it stands
        // at the second type, so its first Next returns the VIDEOINFOHEADER offer and nothing is
        // left to skip after that.
        ASSERT_EQ(S_OK, types->Clone(&clone));
        AM_MEDIA_TYPE* second = nullptr;
        // The count may be null because just one type is requested.
        ASSERT_EQ(S_OK, clone->Next(1, &second, nullptr));
        EXPECT_EQ(FORMAT_VideoInfo, second->formattype);
        dshow::DeleteMediaType(second);
        EXPECT_EQ(S_FALSE, clone->Skip(1));
    }
}

// RECT has no comparison operator. As text, two rectangles can go through EXPECT_EQ, and a failure
// shows the coordinates, for example "(0, 0, 576, 720)".
std::string RectText(const RECT& r)
{
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + ")";
}

TEST_F(VideoFilterMediaTypeTest, QuarterTurnsTurnTheRectanglesAndOfferRowsTopDownWithAPositiveHeight)
{
    // Drivers fill rcSource and rcTarget with the whole picture instead of
    // leaving them empty, or describe their (always top-down) YUV rows with
    // a negative height. A quarter turn must offer the turned picture in
    // the turned rectangles, with a positive width and height; upright and
    // half-turned the input's own header is offered unchanged.
    constexpr RECT kEmpty{0, 0, 0, 0};
    constexpr RECT kWhole{0, 0, 720, 576};
    constexpr RECT kTurnedWhole{0, 0, 576, 720};
    // 704 columns with 8 left out on either side. Turned, they become 704 rows with 8 left out
    // above and below. Being centred, the part lands in the same place for both directions of
    // turn; an off-centre one would need separate expectations for rotations 1 and 3.
    constexpr RECT kCentred{8, 0, 712, 576};
    constexpr RECT kTurnedCentred{0, 8, 576, 712};
    struct Case {
        const char* name;
        bool videoInfo2;
        LONG height;
        RECT source, target;
        // Expected for rotations 1 and 3. For 0 and 2 the expectation is the source and target
        // given above.
        RECT turnedSource, turnedTarget;
    };
    // clang-format off
    const Case cases[] = {
        {"empty rectangles", false, 576, kEmpty, kEmpty, kEmpty, kEmpty},
        {"whole picture in both rectangles", false, 576, kWhole, kWhole, kTurnedWhole, kTurnedWhole},
        {"whole picture in the target only", false, 576, kEmpty, kWhole, kEmpty, kTurnedWhole},
        {"whole picture in the source only", false, 576, kWhole, kEmpty, kTurnedWhole, kEmpty},
        {"top-down rows", false, -576, kEmpty, kEmpty, kEmpty, kEmpty},
        {"top-down rows, whole picture in both", false, -576, kWhole, kWhole, kTurnedWhole, kTurnedWhole},
        {"centred part of the picture", false, 576, kCentred, kCentred, kTurnedCentred, kTurnedCentred},
        {"whole picture, from a VIDEOINFOHEADER2 input", true, 576, kWhole, kWhole, kTurnedWhole, kTurnedWhole},
        {"top-down rows, from a VIDEOINFOHEADER2 input", true, -576, kWhole, kWhole, kTurnedWhole, kTurnedWhole},
    };
    // clang-format on
    for (const Case& c : cases) {
        for (uint8_t rotation = 0; rotation < 4; ++rotation) {
            SCOPED_TRACE(testing::Message() << c.name << ", rotation " << int(rotation));
            const bool turned = rotation == 1 || rotation == 3;
            CMediaType type = MakeVideoType(MEDIASUBTYPE_YUY2, 720, c.height, c.videoInfo2);
            SetVideoRects(type, c.source, c.target);
            FilterChain chain;
            ASSERT_HRESULT_SUCCEEDED(
                chain.Build(type, {}, {}, [&](IBaseFilter* f) { SettingsOf(f)->rotation = rotation; }));

            ComPtr<IEnumMediaTypes> types;
            ASSERT_EQ(S_OK, FirstPin(chain.filter.Get(), PINDIR_OUTPUT)->EnumMediaTypes(&types));
            AM_MEDIA_TYPE* offered[2] = {};
            ULONG count = 0;
            // Two are requested and two exist, hence S_OK, in contrast to a request that runs past
            // the end.
            ASSERT_EQ(S_OK, types->Next(2, offered, &count));
            for (ULONG i = 0; i < count; ++i) {
                SCOPED_TRACE(testing::Message() << "position " << i);
                const AM_MEDIA_TYPE& mt = *offered[i];
                const BITMAPINFOHEADER* bmi = VideoBitmapHeader(mt);
                ASSERT_NE(nullptr, bmi);
                EXPECT_EQ(turned ? 576 : 720, bmi->biWidth);
                // Turned, the height is the input's width, 720, even where the input says -576.
                // Otherwise the sign is passed on as it came.
                EXPECT_EQ(turned ? 720 : c.height, bmi->biHeight);
                EXPECT_EQ(720u * 576u * 2u, bmi->biSizeImage);
                // An empty rectangle has to stay empty in a turn; it must not be filled in with
                // the whole picture.
                EXPECT_EQ(RectText(turned ? c.turnedSource : c.source), RectText(SourceRectOf(mt)));
                EXPECT_EQ(RectText(turned ? c.turnedTarget : c.target), RectText(TargetRectOf(mt)));
            }
            // The comparison needs an input that is itself a VIDEOINFOHEADER, and a turn changes
            // the size and the rectangles in it.
            if (!c.videoInfo2 && !turned) {
                // The VIDEOINFOHEADER offered is the input's, byte for byte.
                ASSERT_EQ(sizeof(VIDEOINFOHEADER), offered[1]->cbFormat);
                AM_MEDIA_TYPE input{};
                ASSERT_EQ(S_OK, FirstPin(chain.filter.Get(), PINDIR_INPUT)->ConnectionMediaType(&input));
                EXPECT_EQ(0, std::memcmp(input.pbFormat, offered[1]->pbFormat, sizeof(VIDEOINFOHEADER)));
                dshow::FreeMediaType(input);
            }
            for (ULONG i = 0; i < count; ++i)
                dshow::DeleteMediaType(offered[i]);

            // The sink took the first offer.
            AM_MEDIA_TYPE connected{};
            ASSERT_EQ(S_OK, chain.sink->InputPin()->ConnectionMediaType(&connected));
            EXPECT_EQ(FORMAT_VideoInfo2, connected.formattype);
            dshow::FreeMediaType(connected);
        }
    }
}

TEST_F(VideoFilterMediaTypeTest, BothEndsRefuseANewFormatWhoseFrameCannotHoldThePicture)
{
    // A 64 x 48 input turned a quarter: the output frame is 48 x 64. A new
    // format at either end is taken only when the output frame still holds
    // the whole turned picture; the frames go on with the formats in force
    // otherwise.
    CMediaType type = MakeVideoType(MEDIASUBTYPE_YUY2, 64, 48);
    // One graph serves all rows. QueryAccept only asks, so the connected formats stay at 64 x 48
    // and 48 x 64 and each proposal is judged against the same state.
    FilterChain chain;
    ASSERT_HRESULT_SUCCEEDED(chain.Build(type, {}, {}, [](IBaseFilter* f) { SettingsOf(f)->rotation = 1; }));
    ComPtr<IPin> input = FirstPin(chain.filter.Get(), PINDIR_INPUT);
    ComPtr<IPin> output = FirstPin(chain.filter.Get(), PINDIR_OUTPUT);

    struct Case {
        const char* name;
        bool atInput;
        LONG width, height;
        // Goes into both rectangles of the proposed type. Empty stands for the whole picture.
        RECT target;
        HRESULT expected;
    };
    // clang-format off
    const Case cases[] = {
        {"input: the same picture", true, 64, 48, {0, 0, 0, 0}, S_OK},
        {"input: the same picture in filled rectangles", true, 64, 48, {0, 0, 64, 48}, S_OK},
        {"input: top-down rows", true, 64, -48, {0, 0, 0, 0}, S_OK},
        {"input: a smaller picture", true, 32, 24, {0, 0, 0, 0}, S_OK},
        {"input: a wider picture", true, 96, 48, {0, 0, 0, 0}, S_FALSE},
        {"input: the picture already turned", true, 48, 64, {0, 0, 0, 0}, S_FALSE},
        {"output: the turned frame", false, 48, 64, {0, 0, 0, 0}, S_OK},
        {"output: longer rows, the picture in the target", false, 64, 64, {0, 0, 48, 64}, S_OK},
        {"output: the upright frame", false, 64, 48, {0, 0, 0, 0}, S_FALSE},
        {"output: a target smaller than the picture", false, 48, 64, {0, 0, 48, 32}, S_FALSE},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMediaType proposed = MakeVideoType(MEDIASUBTYPE_YUY2, c.width, c.height);
        SetVideoRects(proposed, c.target, c.target);
        // The pin depends on the row, but either end has to weigh the proposal against the format
        // connected at the other.
        EXPECT_EQ(c.expected, (c.atInput ? input : output)->QueryAccept(&proposed));
    }
}

TEST_F(VideoFilterMediaTypeTest, OutputOffersNothingAndConnectsNowhereBeforeTheInput)
{
    ComPtr<IBaseFilter> filter;
    ASSERT_HRESULT_SUCCEEDED(CreateVideoFilter(filter));
    ComPtr<IPin> output = FirstPin(filter.Get(), PINDIR_OUTPUT);
    ComPtr<IEnumMediaTypes> types;
    // Listing succeeds even without an input connection; it is the list that is empty.
    ASSERT_EQ(S_OK, output->EnumMediaTypes(&types));
    AM_MEDIA_TYPE* mt = nullptr;
    // Starts at 1 so that the check for 0 shows that Next wrote the count.
    ULONG count = 1;
    EXPECT_EQ(S_FALSE, types->Next(1, &mt, &count));
    EXPECT_EQ(0u, count);

    ComPtr<IBaseFilter> sinkFilter;
    // A plain pointer for reaching the sink's own methods. The reference is held by sinkFilter,
    // which has to live as long as this is used.
    CTestVideoSink* sink = nullptr;
    ASSERT_HRESULT_SUCCEEDED(CTestVideoSink::Create({}, sinkFilter, &sink));
    // A null type leaves the choice to the pins, and the output has nothing to propose yet.
    EXPECT_TRUE(FAILED(output->Connect(sink->InputPin(), nullptr)));
    ComPtr<IPin> peer;
    EXPECT_EQ(VFW_E_NOT_CONNECTED, output->ConnectedTo(&peer));
}

TEST_F(VideoFilterMediaTypeTest, OutputRefusesAnotherSubtypeThanTheInputs)
{
    CMediaType type = MakeVideoType(MEDIASUBTYPE_YUY2, 720, 576);
    FilterChain chain;
    // The sink is limited to UYVY while the input is YUY2. The filter does not convert between the
    // two, so no common type remains.
    const HRESULT hr = chain.Build(type, {}, {{MEDIASUBTYPE_UYVY}, {}, nullptr});
    EXPECT_EQ(VFW_E_NO_ACCEPTABLE_TYPES, hr);

    // The chain is still usable after the failed build: the input side is connected, and that
    // connection decides what the output accepts.
    ComPtr<IPin> output = FirstPin(chain.filter.Get(), PINDIR_OUTPUT);
    CMediaType uyvy = MakeVideoType(MEDIASUBTYPE_UYVY, 720, 576);
    CMediaType yuy2 = MakeVideoType(MEDIASUBTYPE_YUY2, 720, 576);
    CMediaType shortYuy2 = MakeVideoType(MEDIASUBTYPE_YUY2, 720, 576);
    // 829439 bytes, one less than a 720 x 576 picture needs.
    VideoBitmapHeader(shortYuy2)->biSizeImage -= 1;
    EXPECT_EQ(S_FALSE, output->QueryAccept(&uyvy));
    EXPECT_EQ(S_OK, output->QueryAccept(&yuy2));
    EXPECT_EQ(S_FALSE, output->QueryAccept(&shortYuy2));
}

TEST_F(VideoFilterMediaTypeTest, OutputConnectsWithTheFirstTypeTheSinkTakes)
{
    struct Case {
        const char* name;
        GUID subtype;
        // The format types the sink takes; an empty list means no restriction.
        std::vector<GUID> formats;
        GUID expectedFormat;
    };
    // clang-format off
    const Case cases[] = {
        {"YUY2, any format", MEDIASUBTYPE_YUY2, {}, FORMAT_VideoInfo2},
        {"UYVY, any format", MEDIASUBTYPE_UYVY, {}, FORMAT_VideoInfo2},
        {"YUY2, VIDEOINFOHEADER only", MEDIASUBTYPE_YUY2, {FORMAT_VideoInfo}, FORMAT_VideoInfo},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMediaType type = MakeVideoType(c.subtype, 720, 576);
        FilterChain chain;
        ASSERT_HRESULT_SUCCEEDED(chain.Build(type, {}, {{c.subtype}, c.formats, nullptr}));
        AM_MEDIA_TYPE connected{};
        ASSERT_EQ(S_OK, chain.sink->InputPin()->ConnectionMediaType(&connected));
        EXPECT_EQ(c.subtype, connected.subtype);
        // VIDEOINFOHEADER2 is offered first, so it wins unless the sink refuses it. A sink limited
        // to FORMAT_VideoInfo gets the second offer.
        EXPECT_EQ(c.expectedFormat, connected.formattype);
        dshow::FreeMediaType(connected);

        // The buffers downstream hold a whole input buffer.
        const ALLOCATOR_PROPERTIES props = chain.sink->AllocatorProperties();
        // A lower bound, since an allocator may hand out larger buffers than requested. The size
        // needed is 829440 bytes.
        EXPECT_GE(props.cbBuffer, 720 * 576 * 2);
        EXPECT_GE(props.cBuffers, 1);
        EXPECT_GE(props.cbAlign, 1);
    }
}

}  // namespace
}  // namespace orvel::test
