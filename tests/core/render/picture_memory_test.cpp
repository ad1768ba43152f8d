#include "core/render/lettering_fit.h"
#include "core/render/print_font.h"
#include "core/render/text_raster_cache.h"
#include "core/render/transparent_picture.h"
#include "render_test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <malloc.h>
#include <utility>

// The bytes this program holds from the C allocator, which QImage and operator new both draw
// on: every allocation and release is counted here before glibc's own allocator serves it.
// AddressSanitizer puts its own allocator in the same place, so the counter is left out there.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define GLYFANA_SANITIZED_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(GLYFANA_SANITIZED_ALLOCATOR)
#define GLYFANA_COUNTS_ALLOCATIONS 0
#else
#define GLYFANA_COUNTS_ALLOCATIONS 1
#endif

#if GLYFANA_COUNTS_ALLOCATIONS
namespace {

std::atomic<std::ptrdiff_t> heldBytes{0};
std::atomic<std::ptrdiff_t> peakBytes{0};

void counted(void *block)
{
    if (block == nullptr)
        return;
    const std::ptrdiff_t held = heldBytes.fetch_add(static_cast<std::ptrdiff_t>(malloc_usable_size(block))) +
                                static_cast<std::ptrdiff_t>(malloc_usable_size(block));
    std::ptrdiff_t peak = peakBytes.load();
    while (held > peak && !peakBytes.compare_exchange_weak(peak, held)) {
    }
}

void released(void *block)
{
    if (block != nullptr)
        heldBytes.fetch_sub(static_cast<std::ptrdiff_t>(malloc_usable_size(block)));
}

} // namespace

extern "C" {
void *__libc_malloc(std::size_t size);
void *__libc_calloc(std::size_t count, std::size_t size);
void *__libc_realloc(void *block, std::size_t size);
void *__libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void *block);

void *malloc(std::size_t size)
{
    void *block = __libc_malloc(size);
    counted(block);
    return block;
}
void *calloc(std::size_t count, std::size_t size)
{
    void *block = __libc_calloc(count, size);
    counted(block);
    return block;
}
void *realloc(void *block, std::size_t size)
{
    released(block);
    void *moved = __libc_realloc(block, size);
    counted(moved != nullptr ? moved : (size == 0 ? nullptr : block));
    return moved;
}
void *memalign(std::size_t alignment, std::size_t size)
{
    void *block = __libc_memalign(alignment, size);
    counted(block);
    return block;
}
void *aligned_alloc(std::size_t alignment, std::size_t size)
{
    return memalign(alignment, size);
}
int posix_memalign(void **block, std::size_t alignment, std::size_t size)
{
    *block = memalign(alignment, size);
    return *block != nullptr ? 0 : ENOMEM;
}
void free(void *block)
{
    released(block);
    __libc_free(block);
}
}
#endif

using namespace glyfana;
using glyfana::testing::designOf;

namespace {

// The most bytes held at once while making something, beyond what was held before.
template <typename Make> std::ptrdiff_t peakWhile(Make make)
{
#if GLYFANA_COUNTS_ALLOCATIONS
    const std::ptrdiff_t before = heldBytes.load();
    peakBytes.store(before);
    make();
    return peakBytes.load() - before;
#else
    make();
    return 0;
#endif
}

class PictureMemory : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!GLYFANA_COUNTS_ALLOCATIONS)
            GTEST_SKIP() << "the allocation counter cannot run beside AddressSanitizer";
    }

    // A large picture with the default design in the middle: the layers' coverage is small, the
    // picture is not.
    const QSize picture{3000, 2000};
    const std::ptrdiff_t pictureBytes = std::ptrdiff_t{3000} * 2000 * 4;
    const ImageDesign design = designOf(QString::fromUtf16(u"文字"), 50);
};

TEST_F(PictureMemory, largePictures_holdLittleBesideTheirOwnPixels)
{
    for (const int type : {0, 1, 4}) {
        EXPECT_LE(peakWhile([&] { PrintFont(design, type, picture); }), pictureBytes + pictureBytes / 16)
            << type;
        EXPECT_LE(peakWhile([&] { PrintFontTransparent(design, type, picture); }),
                  pictureBytes + pictureBytes / 16)
            << type;
        EXPECT_LE(peakWhile([&] { letteringBounds(design, type, picture); }), pictureBytes / 16) << type;
    }
}

TEST_F(PictureMemory, counter_seesAPicturesPixels)
{
    EXPECT_GE(peakWhile([&] { PrintFontTransparent(design, 1, picture); }), pictureBytes);
}

// Text of 50-character lines, as long as asked, on a canvas that shows a few of them.
ImageDesign longLetteringDesign(int characters)
{
    const QString line = QStringLiteral("The quick brown fox jumps over the lazy dog again!");
    QString text;
    while (text.size() < characters)
        text += (text.isEmpty() ? QString() : QStringLiteral("\n")) + line.left(characters - text.size());
    ImageDesign design = designOf(text, 100, 10, 5);
    return design;
}

TEST_F(PictureMemory, longTextOnASmallCanvas_holdsWhatTheCanvasNeeds)
{
    const QSize canvas(1200, 300);
    const ImageDesign longText = longLetteringDesign(30000);
    // The canvas's pixels and coverages, and the text's own layout: a few dozen bytes a character.
    // Measuring the whole lettering, as the cut check once did, held over a gigabyte.
    const std::ptrdiff_t canvasBytes = std::ptrdiff_t{1200} * 300 * 4;
    const std::ptrdiff_t budget = 4 * canvasBytes + std::ptrdiff_t{30000} * 64;
    for (const auto &[rounded, vertical] :
         {std::pair{false, false}, std::pair{true, false}, std::pair{false, true}}) {
        ImageDesign variant = longText;
        variant.Rounded = rounded;
        variant.ImageSpec.UpToDown = vertical;
        // Round rings measure distances to the text's edge in 64-bit squares, a few a pixel.
        const std::ptrdiff_t checkBudget = rounded ? budget + std::ptrdiff_t{1200} * 300 * 16 : budget;
        const std::ptrdiff_t check =
            peakWhile([&] { EXPECT_TRUE(letteringCutByPicture(variant, 0, canvas)); });
        EXPECT_LE(check, checkBudget) << "rounded " << rounded << " vertical " << vertical;
        const std::ptrdiff_t drawing = peakWhile([&] { PrintFont(variant, 0, canvas); });
        EXPECT_LE(drawing, canvasBytes + budget) << "rounded " << rounded << " vertical " << vertical;
        TextRasterCache window;
        const std::ptrdiff_t painted = peakWhile([&] { PrintFont(variant, 0, canvas, window); });
        EXPECT_LE(painted, canvasBytes + budget) << "rounded " << rounded << " vertical " << vertical;
    }
}

TEST_F(PictureMemory, fittingAVeryLongText_measuresWithoutDrawing)
{
    ImageDesign veryLong = designOf(QString(100000, QLatin1Char('A')), 50);
    veryLong.Rounded = true;
    std::optional<LetteringExtent> extent;
    const std::ptrdiff_t held = peakWhile([&] { extent = letteringExtent(veryLong, 1); });
    ASSERT_TRUE(extent);
    EXPECT_FALSE(extent->complete);
    EXPECT_GT(extent->bounds.width(), 16384);
    EXPECT_LE(held, std::ptrdiff_t{100000} * 64);
}

} // namespace
