// test_dib_files.cpp -- the tests' own BMP writer and the table of files (taken and refused) for the reader's tests.
#include "test_dib_files.h"

#include <algorithm>
#include <functional>

// Appends a little-endian 16-bit value.
static void PutWord(Bytes& out, uint32_t value)
{
    // Each cast keeps eight bits, so anything above bit 15 is dropped: 0x0821 becomes the bytes
    // 0x21, 0x08.
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

// Appends a little-endian 32-bit value.
static void PutDword(Bytes& out, uint32_t value)
{
    // The low byte goes first: 2835 is 0x0B13 and becomes 13 0B 00 00.
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(uint8_t(value >> shift));
}

// Header, masks, colour table and gap are gathered in one buffer first, because the file header in
// front of them must state their total size. Nothing is checked on the way: a layout with a bad
// size, bit count or offset is written as it stands, which is what the refused cases rely on.
Bytes WriteDibFile(const DibFileLayout& layout)
{
    Bytes dib;
    PutDword(dib, layout.headerSize);
    // The 12-byte header has 16-bit sides and ends after the bit count (4 + 4 x 2 bytes), so the
    // layout's compression, image size and colour count are not written in this form.
    if (layout.headerSize == 12) {
        PutWord(dib, uint32_t(layout.width));
        PutWord(dib, uint32_t(layout.height));
        PutWord(dib, 1);
        PutWord(dib, layout.bitCount);
    } else {
        // The casts keep the two's complement bits, so a negative height survives: -3 is stored as
        // FD FF FF FF and marks a file whose top row comes first.
        PutDword(dib, uint32_t(layout.width));
        PutDword(dib, uint32_t(layout.height));
        PutWord(dib, 1);
        PutWord(dib, layout.bitCount);
        PutDword(dib, layout.compression);
        // A negative sizeImage asks for the true number of pixel bytes; zero or more is written as
        // given, so a case can state 0 or a false size.
        PutDword(dib, uint32_t(layout.sizeImage < 0 ? layout.pixels.size() : size_t(layout.sizeImage)));
        PutDword(dib, 2835);
        PutDword(dib, 2835);
        PutDword(dib, layout.colorsUsed);
        PutDword(dib, 0);
        // Forty bytes are written so far; this cuts or zero-fills them to the size the header
        // claims. A size of 108 adds 68 zeros, 16 keeps everything up to the bit count, and 0
        // still keeps the four bytes of the size field itself.
        dib.resize(layout.headerSize < 4 ? 4 : layout.headerSize, 0);
    }
    // The masks follow the header directly, ahead of any colour table, which is where a 40-byte
    // header with compression 3 has them.
    for (uint32_t mask : layout.masks)
        PutDword(dib, mask);
    // Colours are 0xRRGGBB, so the low byte first gives the blue, green, red order of the format:
    // 0xFF8000 becomes 00 80 FF. The fourth, unused byte belongs to table entries of the longer
    // headers and is left out after a 12-byte one.
    for (uint32_t colour : layout.palette) {
        dib.push_back(uint8_t(colour));
        dib.push_back(uint8_t(colour >> 8));
        dib.push_back(uint8_t(colour >> 16));
        if (layout.headerSize != 12)
            dib.push_back(0);
    }
    // The filler is not zero, so a reader that starts at the end of the table instead of at the
    // stated offset gets a wrong picture: at 4 bits each 0xEE reads as two pixels of index 14.
    dib.insert(dib.end(), layout.gap, 0xEE);

    Bytes file;
    if (layout.fileHeader) {
        // At this point the buffer holds all that precedes the pixels, gap included, so 14 more
        // bytes give their offset: 14 + 40 = 54 for a plain 24-bit file. A layout with its own
        // offset overrides this.
        uint32_t offBits = uint32_t(layout.offBits < 0 ? 14 + dib.size() : size_t(layout.offBits));
        file.push_back('B');
        file.push_back('M');
        // The size field counts the bytes really written: 14 + 40 + 16 = 70 for a 2 x 2 24-bit
        // file.
        PutDword(file, uint32_t(14 + dib.size() + layout.pixels.size()));
        PutDword(file, 0);
        PutDword(file, offBits);
    }
    // Without a file header the result begins at the DIB header, and the layout's offBits has no
    // effect.
    file.insert(file.end(), dib.begin(), dib.end());
    file.insert(file.end(), layout.pixels.begin(), layout.pixels.end());
    return file;
}

// Rows are packed in the order given; whether the first is the top or the bottom one is up to the
// caller and the sign of the height. Each row must hold at least width values, as they are read
// without a check.
Bytes PackRows(int bitCount, int width, const std::vector<std::vector<uint32_t>>& rows)
{
    Bytes out;
    for (const std::vector<uint32_t>& row : rows) {
        size_t rowStart = out.size();
        if (bitCount < 8) {
            // The bits are rounded up to whole bytes: 5 pixels of 4 bits take (20 + 7) / 8 = 3.
            // The bytes start at zero because the loop below ORs the pixels in.
            size_t rowBytes = (size_t(width) * bitCount + 7) / 8;
            out.resize(rowStart + rowBytes, 0);
            for (int x = 0; x < width; x++) {
                int bit = x * bitCount;
                // The leftmost pixel takes the highest bits. At 1 bit, pixel 0 is shifted by 7 and
                // pixel 8 lands in the next byte, again shifted by 7, so 1 0 1 1 0 0 0 0 1 packs
                // to B0 80. An index must fit in the bit count, or it would spill into its
                // neighbour.
                out[rowStart + bit / 8] |= uint8_t(row[x] << (8 - bitCount - bit % 8));
            }
        } else {
            for (int x = 0; x < width; x++) {
                if (bitCount == 8)
                    out.push_back(uint8_t(row[x]));
                else if (bitCount == 16)
                    PutWord(out, row[x]);
                else if (bitCount == 24) {
                    out.push_back(uint8_t(row[x]));
                    out.push_back(uint8_t(row[x] >> 8));
                    out.push_back(uint8_t(row[x] >> 16));
                } else
                    PutDword(out, row[x]);
            }
        }
        // Rows are filled up to a multiple of four bytes, as the format demands: 5 pixels of 24
        // bits are 15 bytes and get one zero, while 8 pixels are 24 bytes and get none.
        while ((out.size() - rowStart) % 4)
            out.push_back(0);
    }
    return out;
}

// A 256-colour table in which every entry differs in each channel from its neighbours.
static std::vector<uint32_t> Palette(int entries)
{
    // Multiplying by 7 or 13, both odd, gives no repeats modulo 256, so a channel value names one
    // entry: entry 0 is 0x03FF01, entry 1 is 0x0AFE0E. The green term limits the table to 256
    // entries, since 255 - i would turn negative beyond that.
    std::vector<uint32_t> palette;
    for (int i = 0; i < entries; i++)
        palette.push_back(uint32_t((i * 7 + 3) & 255) << 16 | uint32_t(255 - i) << 8 | uint32_t((i * 13 + 1) & 255));
    return palette;
}

// The colours that rows of indices give through a palette (bottom row first); indices past its end give black.
static std::vector<uint32_t> Lookup(const std::vector<uint32_t>& palette,
                                    const std::vector<std::vector<uint32_t>>& rows)
{
    // The order of the rows is kept, so callers must pass them bottom row first. With the table
    // {0x112233, 0x445566}, the indices 0, 1, 2, 255 give those two colours and then two zeros.
    std::vector<uint32_t> colours;
    for (const std::vector<uint32_t>& row : rows)
        for (uint32_t index : row)
            colours.push_back(index < palette.size() ? palette[index] : 0);
    return colours;
}

// Joins rows of colours, bottom row first.
static std::vector<uint32_t> Flatten(const std::vector<std::vector<uint32_t>>& rows)
{
    // Values are copied whole, without dropping a top byte, so rows with alpha or 16-bit pixels
    // cannot be turned into expected colours this way.
    std::vector<uint32_t> colours;
    for (const std::vector<uint32_t>& row : rows)
        colours.insert(colours.end(), row.begin(), row.end());
    return colours;
}

// An RLE file of the given bit count over the 16- or 256-entry test palette.
static DibFileLayout RleLayout(int bitCount, int width, int height, const Bytes& stream)
{
    DibFileLayout layout;
    layout.width = width;
    layout.height = height;
    layout.bitCount = uint16_t(bitCount);
    // Compression 1 is RLE8 and 2 is RLE4 in the BMP format.
    layout.compression = bitCount == 8 ? 1 : 2;
    // The table is full, 256 or 16 entries, so every index a stream can hold has a colour. At 8
    // bits the stream therefore starts at 14 + 40 + 1024 = 1078.
    layout.palette = Palette(1 << bitCount);
    layout.pixels = stream;
    return layout;
}

// A valid case made from a layout and its expected picture.
static DibValidCase Valid(const std::string& name, const DibFileLayout& layout, const std::vector<uint32_t>& colours)
{
    // The expected height is positive even for a top-down file, because the colours are listed
    // bottom row first in both cases.
    return {name, WriteDibFile(layout), layout.width, layout.height < 0 ? -layout.height : layout.height, colours};
}

// A valid RLE case: rows of palette indices (bottom first), -1 for pixels the stream leaves black.
static DibValidCase ValidRle(const std::string& name, int bitCount, int width, const Bytes& stream,
                             const std::vector<std::vector<int>>& indexRows)
{
    // The height comes from the number of index rows, so rows the stream leaves untouched must be
    // listed too, as rows of -1. The layout is bottom-up.
    DibFileLayout layout = RleLayout(bitCount, width, int(indexRows.size()), stream);
    std::vector<uint32_t> colours;
    for (const std::vector<int>& row : indexRows)
        for (int index : row)
            colours.push_back(index < 0 ? 0 : layout.palette[size_t(index)]);
    return Valid(name, layout, colours);
}

// A small 24-bit picture whose every pixel differs.
static std::vector<std::vector<uint32_t>> TrueColourRows(int width, int height)
{
    std::vector<std::vector<uint32_t>> rows(size_t(height), std::vector<uint32_t>(static_cast<size_t>(width)));
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            rows[size_t(y)][size_t(x)] = uint32_t(0x10 + 40 * x) << 16 | uint32_t(0x20 + 50 * y) << 8 |
                                         uint32_t((0x30 + 7 * x + 11 * y) & 255);
    return rows;
}

// A 24-bit picture of pseudo-random colours, so that any byte put in the wrong place shows.
static std::vector<std::vector<uint32_t>> ScatteredRows(int width, int height)
{
    std::vector<std::vector<uint32_t>> rows(static_cast<size_t>(height),
                                            std::vector<uint32_t>(static_cast<size_t>(width)));
    // A fixed seed makes each run of the tests build the same picture. The multiplication wraps
    // modulo 2^32, which is well defined for unsigned values.
    uint32_t state = 12345;
    for (std::vector<uint32_t>& row : rows)
        for (uint32_t& colour : row) {
            state = state * 1103515245u + 12345u;
            // The shift leaves a 24-bit colour with an empty top byte, and drops the low bits of
            // the state, which repeat after short periods in a generator of this kind.
            colour = state >> 8;
        }
    return rows;
}

// An RLE8 stream of pseudo-random steps (runs and absolute runs of every short length, line ends, deltas), written
// beside the picture it paints: rows of indices, bottom first, -1 for pixels that it leaves black.
static void ScatteredRunLengths(int width, int height, Bytes* stream, std::vector<std::vector<int>>* rows)
{
    // Every pixel starts as unpainted; the steps below overwrite those they reach, so what a line
    // end or delta skips stays -1.
    rows->assign(size_t(height), std::vector<int>(size_t(width), -1));
    uint32_t state = 777;
    auto next = [&state](uint32_t limit) {
        state = state * 1103515245u + 12345u;
        // The limit must not be 0; the callers below make sure of that by checking the room left
        // in the row first.
        return (state >> 12) % limit;
    };
    int x = 0, y = 0;
    while (y < height) {
        // Of twelve values, 0 to 4 ask for a run, 5 to 8 for an absolute run, 9 for a delta and 10
        // or 11 for a line end. A step that does not fit where the position stands becomes a line
        // end, so a full row is left at once and the loop comes to its end.
        uint32_t step = next(12);
        int room = width - x;
        if (step < 5 && room > 0) {
            // The count of 1 to 12 may exceed the room. The stream gets it in full while the
            // picture stops at the edge: with 2 pixels left, a run of 5 paints 2, so the reader
            // has to clip it.
            int count = 1 + int(next(12));
            uint8_t index = uint8_t(next(256));
            stream->insert(stream->end(), {uint8_t(count), index});
            for (int i = 0; i < count && x < width; i++)
                (*rows)[size_t(y)][size_t(x++)] = index;
        } else if (step < 9 && room >= 3) {
            // After a zero byte the values 0, 1 and 2 are escapes, so an absolute run has at least
            // 3 pixels. The limit also keeps it inside the row: room 3 allows just 3, room 20
            // allows 3 to 12.
            int count = 3 + int(next(uint32_t(room - 2 < 10 ? room - 2 : 10)));
            stream->insert(stream->end(), {0, uint8_t(count)});
            for (int i = 0; i < count; i++) {
                uint8_t index = uint8_t(next(256));
                stream->push_back(index);
                (*rows)[size_t(y)][size_t(x++)] = index;
            }
            // Absolute runs are padded to an even number of bytes; without the zero, the reader
            // would take the next pair one byte out of step.
            if (count & 1)
                stream->push_back(0);
        } else if (step == 9 && room > 0 && y + 1 < height) {
            // The move right is less than the room and the move up is at most 1, with a row above
            // known to exist, so the position stays inside the picture and no delta ends the
            // decoding early.
            int right = int(next(uint32_t(room))), up = int(next(2));
            stream->insert(stream->end(), {0, 2, uint8_t(right), uint8_t(up)});
            x += right;
            y += up;
        } else {
            stream->insert(stream->end(), {0, 0});
            x = 0;
            y++;
        }
    }
    // The end-of-bitmap mark. The last row is left through a line end, so the mark follows 0, 0.
    stream->insert(stream->end(), {0, 1});
}

// One file of the table of pixel layouts: its size and bit count, what else its layout holds, the pixel rows it
// stores (palette indices or colours, in the order stored) and, where the rows do not tell, the colours it gives.
struct PackedCase {
    const char* name;
    int32_t width;
    // Negative when the rows are stored top row first.
    int32_t height;
    uint16_t bitCount;
    std::function<void(DibFileLayout&)> change;  // fills in the rest of the layout; null for none
    std::vector<std::vector<uint32_t>> rows;
    std::vector<uint32_t> colours;  // bottom row first; empty: the rows looked up or taken as they are
};

// A valid case from a table row: the rows packed as its pixels; unless given, the picture is the rows turned bottom
// row first, looked up in the palette at 8 bits or fewer, taken as colours above that.
static DibValidCase Packed(const PackedCase& row)
{
    DibFileLayout layout;
    layout.width = row.width;
    layout.height = row.height;
    layout.bitCount = row.bitCount;
    // The change runs after the size is set and before the rows are packed, so a width or bit
    // count it alters is used in packing, while pixels it sets would be overwritten. The test is
    // needed because calling an empty std::function throws.
    if (row.change)
        row.change(layout);
    layout.pixels = PackRows(layout.bitCount, layout.width, row.rows);
    std::vector<uint32_t> colours = row.colours;
    // Given colours are taken as they are and must already be bottom row first, even for a
    // top-down file. The 16-bit cases need them, since a raw value such as 0x7FFF is not yet a
    // colour.
    if (colours.empty()) {
        std::vector<std::vector<uint32_t>> bottomUp(row.rows);
        if (layout.height < 0)
            std::reverse(bottomUp.begin(), bottomUp.end());
        colours = layout.bitCount <= 8 ? Lookup(layout.palette, bottomUp) : Flatten(bottomUp);
    }
    return Valid(row.name, layout, colours);
}

// Builds the table of files that load.
static std::vector<DibValidCase> MakeValidCases()
{
    std::vector<std::vector<uint32_t>> widest(1);  // a 16384-pixel row whose every pixel differs
    for (uint32_t x = 0; x < 16384; x++)
        widest[0].push_back(x * 2654435761u >> 8);
    // Used in a file without a file header, so no offset points to the pixels: the reader must
    // step over all 300 entries, 1200 bytes, and not just the 256 it can index.
    std::vector<uint32_t> wideTable = Palette(256);  // a table of 300 entries, 44 more than 8 bits can index
    wideTable.insert(wideTable.end(), 44, 0xABCDEF);

    using L = DibFileLayout;
    // In the 5-5-5 case 0x0201 holds green 16 and blue 1. The expected 0x008308 fixes the
    // rounding: 16 x 255 / 31 is 131 (0x83) rounded down, whereas repeating the high bits would
    // give 0x84.
    const PackedCase packed[] = {
        {"24-bit 5 x 2 with padded rows",
         5,
         2,
         24,
         nullptr,
         {{0x102030, 0x405060, 0x708090, 0xA0B0C0, 0xD0E0F0}, {0x010203, 0x040506, 0x070809, 0x0A0B0C, 0x0D0E0F}},
         {}},
        {"1-bit with a 12-byte header and 3-byte entries",
         10,
         2,
         1,
         [](L& l) {
             // Two 3-byte entries put the pixels at 14 + 12 + 6 = 32; reading 4-byte entries would
             // mix up the second colour.
             l.headerSize = 12, l.palette = {0xFF8000, 0x0040C0};
         },
         {{1, 0, 0, 1, 1, 1, 0, 1, 0, 1}, {0, 1, 1, 0, 0, 0, 1, 0, 1, 1}},
         {}},
        {"1-bit 9 wide, bits high first across bytes",
         9,
         1,
         1,
         [](L& l) {
             l.palette = {0x000000, 0xFFFFFF};
         },
         {{1, 0, 1, 1, 0, 0, 0, 0, 1}},
         {}},
        {"4-bit 5 wide", 5, 2, 4, [](L& l) { l.palette = Palette(16); }, {{0, 15, 7, 8, 1}, {3, 3, 12, 9, 14}}, {}},
        {"8-bit with biClrUsed 0 uses 256 entries",
         4,
         2,
         8,
         [](L& l) { l.palette = Palette(256); },
         {{0, 17, 128, 255}, {254, 1, 200, 99}},
         {}},
        {"pixels taken from bfOffBits after a gap",
         3,
         2,
         4,
         [](L& l) { l.palette = Palette(16), l.gap = 6; },
         {{1, 2, 3}, {4, 5, 6}},
         {}},
        {"indices beyond a 2-entry table give black",
         4,
         1,
         8,
         [](L& l) {
             l.colorsUsed = 2, l.palette = {0x112233, 0x445566};
         },
         {{0, 1, 2, 255}},
         {}},
        {"16-bit 5-5-5, top bit dropped, 31 gives 255",
         3,
         1,
         16,
         nullptr,
         {{0x7FFF, 0xFC00, 0x0201}},
         {0xFFFFFF, 0xFF0000, 0x008308}},
        {"16-bit 5-6-5 bit fields",
         5,
         1,
         16,
         [](L& l) {
             // The last pixel, 0x0821, has 1 in each field. Five bits scale it to 255 / 31 = 8 and
             // six bits to 255 / 63 = 4, hence 0x080408.
             l.compression = 3, l.masks = {0xF800, 0x07E0, 0x001F};
         },
         {{0xFFFF, 0xF800, 0x07E0, 0x001F, 0x0821}},
         {0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0x080408}},
        {"32-bit, alpha dropped",
         2,
         2,
         32,
         nullptr,
         {{0xAA112233, 0x00FFFFFF}, {0xFF000000, 0x12345678}},
         {0x112233, 0xFFFFFF, 0x000000, 0x345678}},
        {"32-bit bit fields, red in the low byte",
         2,
         1,
         32,
         [](L& l) {
             // With these masks 0x00332211 has red 0x11, green 0x22 and blue 0x33, the reverse of
             // the usual order, so ignoring the masks would swap red and blue.
             l.compression = 3, l.masks = {0x000000FF, 0x0000FF00, 0x00FF0000};
         },
         {{0x00332211, 0xFFC0B0A0}},
         {0x112233, 0xA0B0C0}},
        {"top-down rows become bottom-up", 3, -3, 24, nullptr, TrueColourRows(3, 3), {}},
        {"24-bit 8 x 2, rows without filler", 8, 2, 24, nullptr, TrueColourRows(8, 2), {}},
        {"top-down 24-bit 4 x 3, rows without filler", 4, -3, 24, nullptr, TrueColourRows(4, 3), {}},
        {"top-down 5-6-5 bit fields",
         2,
         -2,
         16,
         [](L& l) {
             // The first stored row, red and green, is the top one, so the expected list starts
             // with the second: blue and black.
             l.compression = 3, l.masks = {0xF800, 0x07E0, 0x001F};
         },
         {{0xF800, 0x07E0}, {0x001F, 0x0000}},
         {0x0000FF, 0x000000, 0xFF0000, 0x00FF00}},
        {"bare DIB with a 40-byte header",
         3,
         2,
         8,
         [](L& l) {
             // The colour count tells where the pixels start here: 40 + 3 x 4 = 52. Taking the
             // full 256 entries would run past the end of the file.
             l.fileHeader = false, l.colorsUsed = 3, l.palette = {0xFF0000, 0x00FF00, 0x0000FF};
         },
         {{2, 1, 0}, {0, 0, 2}},
         {}},
        {"bare DIB with a 12-byte header",
         2,
         2,
         24,
         [](L& l) { l.fileHeader = false, l.headerSize = 12; },
         TrueColourRows(2, 2),
         {}},
        {"bare DIB whose table has 300 entries",
         2,
         1,
         8,
         [&wideTable](L& l) { l.fileHeader = false, l.colorsUsed = 300, l.palette = wideTable; },
         {{255, 0}},
         {}},
        {"bare 24-bit DIB with a 2-entry table before its pixels",
         2,
         1,
         24,
         [](L& l) {
             // True-colour pixels do not use the table, yet its 8 bytes have to be skipped, or
             // table entries would show up as pixels.
             l.fileHeader = false, l.colorsUsed = 2, l.palette = {0x123456, 0x654321};
         },
         {{0x0A0B0C, 0xC0B0A0}},
         {}},
        {"16384 wide, the longest side taken", 16384, 1, 24, nullptr, widest, {}},
    };
    std::vector<DibValidCase> cases;
    for (const PackedCase& row : packed)
        cases.push_back(Packed(row));
    {
        // Built by hand because Packed stores whole rows, and this file must lose the end of its
        // last one.
        DibFileLayout layout;
        layout.width = 3;
        layout.height = 2;
        layout.sizeImage = 0;
        std::vector<std::vector<uint32_t>> rows = TrueColourRows(3, 2);
        layout.pixels = PackRows(24, 3, rows);
        // A row of 3 pixels is 9 bytes plus 3 of filler. Dropping the last 3 of the 24 bytes
        // removes filler and no pixel.
        layout.pixels.resize(layout.pixels.size() - 3);
        cases.push_back(Valid("biSizeImage 0, last row without its row padding", layout, Flatten(rows)));
    }

    // Traced: 3 x 5, then 1, 2, 3 with a pad byte, and a line end. The delta 2, 1 moves from row 1
    // to column 2 of row 2, where two 9s go; after another line end, 6 x 7 fills the top row.
    cases.push_back(
        ValidRle("RLE8 runs, absolute runs, a delta and line ends", 8, 6,
                 {3, 5, 0, 3, 1, 2, 3, 0, 0, 0, 0, 2, 2, 1, 2, 9, 0, 0, 6, 7, 0, 1},
                 {{5, 5, 5, 1, 2, 3}, {-1, -1, -1, -1, -1, -1}, {-1, -1, 9, 9, -1, -1}, {7, 7, 7, 7, 7, 7}}));
    // A run repeats its two nibbles in turn, so 4, 0x12 gives 1 2 1 2. Three absolute nibbles fill
    // 2 bytes and need no pad; five fill 3 bytes and take one.
    cases.push_back(ValidRle("RLE4 runs, padded absolute runs and a delta", 4, 7,
                             {4, 0x12, 0, 3, 0x34, 0x50, 0, 0, 0, 2, 1, 1, 0, 5, 0x9A, 0xBC, 0xD0, 0, 0, 1},
                             {{1, 2, 1, 2, 3, 4, 5}, {-1, -1, -1, -1, -1, -1, -1}, {-1, 9, 10, 11, 12, 13, -1}}));
    cases.push_back(ValidRle("RLE8 stream that paints every pixel", 8, 7,
                             {3, 4, 0, 4, 1, 2, 3, 4, 0, 0, 0, 5, 9, 8, 7, 6, 5, 0, 2, 200, 0, 0, 7, 255, 0, 1},
                             {{4, 4, 4, 1, 2, 3, 4}, {9, 8, 7, 6, 5, 200, 200}, {255, 255, 255, 255, 255, 255, 255}}));
    // The run 4, 0xDE starts at column 3 and still begins with its high nibble, giving 13, 14, 13,
    // 14: the alternation follows the run and not the column.
    cases.push_back(ValidRle("RLE4 stream that paints every pixel", 4, 7,
                             {7, 0x12, 0, 0, 0, 3, 0xAB, 0xC0, 4, 0xDE, 0, 1},
                             {{1, 2, 1, 2, 1, 2, 1}, {10, 11, 12, 13, 14, 13, 14}}));
    cases.push_back(ValidRle("RLE8 run longer than its row is clipped, not wrapped", 8, 4, {10, 3, 0, 0, 2, 4, 0, 1},
                             {{3, 3, 3, 3}, {4, 4, -1, -1}}));
    // The clipped values 3 and 4 must still be read past; otherwise they would be taken for a run
    // of three 4s.
    cases.push_back(ValidRle("RLE8 absolute run longer than its row is clipped", 8, 2,
                             {0, 4, 1, 2, 3, 4, 0, 0, 0, 3, 5, 6, 7, 0, 0, 1}, {{1, 2}, {5, 6}}));
    cases.push_back(ValidRle("RLE4 runs clipped to an odd-width row", 4, 3, {6, 0x12, 0, 0, 0, 4, 0x34, 0x56, 0, 1},
                             {{1, 2, 1}, {3, 4, 5}}));
    // The delta leads to column 11 of a 4-pixel row. Nothing after it is painted, not even the run
    // that follows a line end.
    cases.push_back(ValidRle("RLE8 delta past the right edge ends the decoding", 8, 4,
                             {1, 1, 0, 2, 10, 0, 4, 2, 0, 0, 4, 2}, {{1, -1, -1, -1}, {-1, -1, -1, -1}}));
    cases.push_back(ValidRle("RLE8 delta past the top ends the decoding", 8, 4, {2, 1, 0, 2, 0, 5, 4, 2},
                             {{1, 1, -1, -1}, {-1, -1, -1, -1}}));
    // The second line end already leaves the two-row picture, so the run of 3s has no row to go
    // to.
    cases.push_back(ValidRle("RLE8 line ends past the last row end the decoding", 8, 4,
                             {4, 1, 0, 0, 4, 2, 0, 0, 0, 0, 0, 0, 4, 3, 0, 1}, {{1, 1, 1, 1}, {2, 2, 2, 2}}));
    cases.push_back(ValidRle("RLE8 stream without its end-of-bitmap mark", 8, 4, {4, 1, 0, 0, 2, 2},
                             {{1, 1, 1, 1}, {2, 2, -1, -1}}));
    cases.push_back(
        ValidRle("RLE8 absolute run cut short by the end of the stream", 8, 4, {0, 6, 1, 2}, {{1, 2, -1, -1}}));
    // Five nibbles would need 3 bytes but one is there, so its two pixels are painted and the rest
    // stays black.
    cases.push_back(
        ValidRle("RLE4 absolute run cut short by the end of the stream", 4, 5, {0, 5, 0x12}, {{1, 2, -1, -1, -1}}));
    {
        // The 500 deltas take 2000 bytes and move nowhere, so the one pixel that follows must
        // still land at column 0 of the bottom row.
        Bytes stream;
        for (int i = 0; i < 500; i++)
            stream.insert(stream.end(), {0, 2, 0, 0});
        stream.insert(stream.end(), {1, 5, 0, 1});
        std::vector<std::vector<int>> rows(3, std::vector<int>(200, -1));
        rows[0][0] = 5;
        cases.push_back(ValidRle("RLE8 long run of zero deltas", 8, 200, stream, rows));
    }
    // The run of 9s meets a full row. If it wrapped, it would show in the second row, which is
    // expected to hold a single 2.
    cases.push_back(ValidRle("RLE8 runs at the end of a full row paint nothing", 8, 2, {2, 1, 3, 9, 0, 0, 1, 2, 0, 1},
                             {{1, 1}, {2, -1}}));
    for (int width : {9, 10, 31}) {
        Bytes stream;
        std::vector<std::vector<int>> rows;
        ScatteredRunLengths(width, 40, &stream, &rows);
        cases.push_back(ValidRle("RLE8 runs and absolute runs of every short length, " + std::to_string(width) +
                                     " wide, with line ends and deltas",
                                 8, width, stream, rows));
    }
    {
        Bytes stream;
        std::vector<std::vector<int>> rows;
        ScatteredRunLengths(31, 40, &stream, &rows);
        DibFileLayout layout = RleLayout(8, 31, -40, stream);
        std::vector<uint32_t> colours;
        // The stream's first row is the top one in this file, so the generated rows are read from
        // last to first. Testing before the decrement lets the unsigned index reach 0 and stop.
        for (size_t y = rows.size(); y-- > 0;)
            for (int index : rows[y])
                colours.push_back(index < 0 ? 0 : layout.palette[size_t(index)]);
        cases.push_back(Valid("top-down RLE8 of scattered steps, 31 wide", layout, colours));
    }
    struct TrueColourSize {
        int width;
        int height;
    };
    // Widths around the whole-block steps of the colour swap, in place (multiples of 4) and row by row; a picture
    // larger than one read of the in-place path.
    for (TrueColourSize size : {TrueColourSize{16, 3}, {20, 3}, {21, 3}, {37, 2}, {64, 2}, {300, 240}}) {
        for (bool topDown : {false, true}) {
            DibFileLayout layout;
            layout.width = size.width;
            layout.height = topDown ? -size.height : size.height;
            std::vector<std::vector<uint32_t>> rows = ScatteredRows(size.width, size.height);
            layout.pixels = PackRows(24, size.width, rows);
            // The pixels keep the stored order; the copy is turned round for a top-down file to
            // give the bottom row first.
            std::vector<std::vector<uint32_t>> shown(rows);
            if (topDown)
                shown.assign(rows.rbegin(), rows.rend());
            for (std::vector<uint32_t>& row : shown)
                for (uint32_t& colour : row)
                    colour &= 0xFFFFFF;
            cases.push_back(Valid(std::string(topDown ? "top-down " : "") + "24-bit " + std::to_string(size.width) +
                                      " x " + std::to_string(size.height) + " of scattered colours",
                                  layout, Flatten(shown)));
        }
    }
    {
        // The first stream row, 1 1 1, is the top one. The expected list therefore starts with the
        // second row, 2 and two black pixels.
        DibFileLayout layout = RleLayout(8, 3, -2, {3, 1, 0, 0, 1, 2, 0, 1});
        cases.push_back(Valid("top-down RLE8 becomes bottom-up", layout,
                              {layout.palette[2], 0, 0, layout.palette[1], layout.palette[1], layout.palette[1]}));
    }
    return cases;
}

// A refused case made from a layout.
static DibRefusedCase Refused(const std::string& name, const DibFileLayout& layout, const std::string& text)
{
    return {name, WriteDibFile(layout), text};
}

// A 2 x 2 24-bit layout that a change then spoils.
static DibFileLayout Spoiled(const std::function<void(DibFileLayout&)>& change)
{
    DibFileLayout layout;
    layout.width = 2;
    layout.height = 2;
    layout.pixels = PackRows(24, 2, TrueColourRows(2, 2));
    // The change comes after the packing, so a new size or bit count still goes with the 16 pixel
    // bytes of the 2 x 2 picture unless the change touches the pixels too.
    change(layout);
    return layout;
}

// Builds the table of files that are refused.
static std::vector<DibRefusedCase> MakeRefusedCases()
{
    // In this table the first message goes with files whose start does not lead to a header size
    // of 12 or 40, the second with files that have such a size but bad or missing contents.
    const std::string unknown = "Unknown DIB file format.";
    const std::string conversion = "Image file conversion error.";
    std::vector<DibRefusedCase> cases;

    for (uint32_t size : {108u, 124u, 64u, 16u, 0u, 56u})
        cases.push_back(Refused("header of " + std::to_string(size) + " bytes",
                                Spoiled([size](DibFileLayout& s) { s.headerSize = size; }), unknown));
    cases.push_back(
        {"PNG file", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'}, unknown});
    cases.push_back({"one byte", {'B'}, unknown});
    cases.push_back({"BM and nothing more", {'B', 'M'}, unknown});
    // These are 15 bytes: the 14 of the file header and one of the four that hold the header size.
    cases.push_back(
        {"file header cut before the DIB header size", {'B', 'M', 30, 0, 0, 0, 0, 0, 0, 0, 26, 0, 0, 0, 40}, unknown});
    cases.push_back(Refused("bare DIB of an unknown size",
                            Spoiled([](DibFileLayout& s) { s.fileHeader = false, s.headerSize = 108; }), unknown));

    struct Spoil {
        const char* name;
        std::function<void(DibFileLayout&)> change;
    };
    // Sides are tried one step past 16384 in both directions. A height of -2147483648 has no
    // positive 32-bit counterpart, so it must be caught before it is negated. The 16384 x 16384
    // entry has permitted sides but would need 805,306,368 pixel bytes.
    const Spoil spoils[] = {
        {"width 0", [](DibFileLayout& s) { s.width = 0; }},
        {"width -2", [](DibFileLayout& s) { s.width = -2; }},
        {"height 0", [](DibFileLayout& s) { s.height = 0; }},
        {"width 16385", [](DibFileLayout& s) { s.width = 16385; }},
        {"height 16385", [](DibFileLayout& s) { s.height = 16385; }},
        {"height -16385", [](DibFileLayout& s) { s.height = -16385; }},
        {"height -2147483648", [](DibFileLayout& s) { s.height = INT32_MIN; }},
        {"width 2147483647", [](DibFileLayout& s) { s.width = INT32_MAX; }},
        {"12-byte header, width 0", [](DibFileLayout& s) { s.headerSize = 12, s.width = 0; }},
        {"12-byte header, height 20000", [](DibFileLayout& s) { s.headerSize = 12, s.height = 20000; }},
        {"16384 x 16384 with a few bytes of pixels", [](DibFileLayout& s) { s.width = s.height = 16384; }},
        {"bit count 0", [](DibFileLayout& s) { s.bitCount = 0; }},
        {"bit count 2", [](DibFileLayout& s) { s.bitCount = 2; }},
        {"bit count 15", [](DibFileLayout& s) { s.bitCount = 15; }},
        {"bit count 64", [](DibFileLayout& s) { s.bitCount = 64; }},
        {"RLE8 with 24 bits", [](DibFileLayout& s) { s.compression = 1; }},
        {"RLE8 with 4 bits", [](DibFileLayout& s) { s.compression = 1, s.bitCount = 4; }},
        {"RLE4 with 8 bits", [](DibFileLayout& s) { s.compression = 2, s.bitCount = 8; }},
        {"bit fields with 24 bits",
         [](DibFileLayout& s) {
             s.compression = 3, s.masks = {0xFF0000, 0xFF00, 0xFF};
         }},
        {"bit fields with 8 bits", [](DibFileLayout& s) { s.compression = 3, s.bitCount = 8; }},
        {"embedded JPEG", [](DibFileLayout& s) { s.compression = 4; }},
        {"embedded PNG", [](DibFileLayout& s) { s.compression = 5; }},
        {"alpha bit fields", [](DibFileLayout& s) { s.compression = 6, s.bitCount = 32; }},
        {"compression 0xFFFFFFFF", [](DibFileLayout& s) { s.compression = 0xFFFFFFFF; }},
        {"pixel data cut short", [](DibFileLayout& s) { s.pixels.resize(s.pixels.size() - 4); }},
        {"no pixel data", [](DibFileLayout& s) { s.pixels.clear(); }},
        {"bfOffBits past the end", [](DibFileLayout& s) { s.offBits = 1000; }},
        {"bfOffBits 0xFFFFFFFF", [](DibFileLayout& s) { s.offBits = 0xFFFFFFFF; }},
        {"colour table cut short",
         [](DibFileLayout& s) { s.bitCount = 8, s.palette = Palette(10), s.pixels.clear(), s.offBits = 54; }},
        {"biClrUsed 0xFFFFFFFF", [](DibFileLayout& s) { s.colorsUsed = 0xFFFFFFFF; }},
        {"biClrUsed 0x40000000, a table of 4 GiB", [](DibFileLayout& s) { s.colorsUsed = 0x40000000; }},
        {"bit-field masks cut short",
         [](DibFileLayout& s) { s.compression = 3, s.bitCount = 16, s.pixels.clear(), s.masks = {0xF800}; }},
        {"RLE8 stream starting at the end of the file",
         [](DibFileLayout& s) { s.compression = 1, s.bitCount = 8, s.palette = Palette(256), s.pixels.clear(); }},
    };
    for (const Spoil& spoil : spoils)
        cases.push_back(Refused(spoil.name, Spoiled(spoil.change), conversion));

    // Run-length pictures whose stream ends at once: the header alone would make them cost gigabytes.
    DibFileLayout bomb = RleLayout(8, 16384, 16384, {0, 1});
    cases.push_back(Refused("RLE8 16384 x 16384 that is only an end of bitmap (1,080 bytes)", bomb, conversion));
    cases.push_back(
        Refused("RLE4 16384 x 16384 that is only an end of bitmap", RleLayout(4, 16384, 16384, {0, 1}), conversion));
    // 2049 x 2048 is 4,196,352 pixels, 2048 more than 2048 x 2048; the negative height checks that
    // the product is taken from its absolute value.
    cases.push_back(Refused("top-down RLE8 2049 x 2048, just over the pixel budget", RleLayout(8, 2049, -2048, {0, 1}),
                            conversion));

    // The empty change leaves a good 70-byte file. Cut to 30 bytes, it keeps 16 of the 40 header
    // bytes: the size can be read and is known, but the fields from the compression on are gone.
    Bytes cutHeader = WriteDibFile(Spoiled([](DibFileLayout&) {}));
    cutHeader.resize(30);
    cases.push_back({"DIB header cut short", cutHeader, conversion});
    return cases;
}

const std::vector<DibValidCase>& ValidDibCases()
{
    // The table is built on the first call and kept until the program ends, so the returned
    // reference stays valid and later calls cost nothing.
    static const std::vector<DibValidCase> cases = MakeValidCases();
    return cases;
}

const std::vector<DibRefusedCase>& RefusedDibCases()
{
    static const std::vector<DibRefusedCase> cases = MakeRefusedCases();
    return cases;
}
