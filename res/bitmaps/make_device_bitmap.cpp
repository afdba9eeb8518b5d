// Draws the picture of the device for the About page and writes it as an 8-bit palettised BMP:
// the terminal adapter on a desk, its front panel with the product name and the status lights,
// and the cables behind it. Run by hand when the picture changes; its output, device.bmp, is
// committed and embedded at build time.
//
//     make_device_bitmap res/bitmaps/device.bmp
//
// The terminal shows the picture with about six pixels to a cell, so everything is drawn in bold
// shapes of a few strong colours.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int WIDTH = 258;
constexpr int HEIGHT = 195;

enum Colour : std::uint8_t {
    Black,
    White,
    Wall,
    Desk,
    DeskEdge,
    CaseTop,
    CaseFront,
    CaseSide,
    Shadow,
    Panel,
    LedGreen,
    LedAmber,
    LedRed,
    LedOff,
    Stripe,
    CableGrey,
    CableDark,
    Plug,
    COLOUR_COUNT
};

constexpr std::array<std::uint32_t, COLOUR_COUNT> PALETTE = {
    0x000000, 0xFFFFFF, 0x1C3C8C, 0x9C6428, 0x5C3814, 0xD8D8D8, 0xB0B0B0, 0x707070, 0x4C2C0C,
    0x181818, 0x00E000, 0xFFB000, 0xFF2020, 0x104010, 0x00C0E0, 0x909090, 0x303030, 0xE8DCB0,
};

struct Point {
    double x;
    double y;
};

// 5 x 7 capitals, enough for the product's name.
struct Letter {
    char c;
    std::array<const char*, 7> rows;
};

constexpr Letter FONT[] = {
    {'D', {"XXXX.", "X...X", "X...X", "X...X", "X...X", "X...X", "XXXX."}},
    {'E', {"XXXXX", "X....", "X....", "XXXX.", "X....", "X....", "XXXXX"}},
    {'I', {"XXXXX", "..X..", "..X..", "..X..", "..X..", "..X..", "XXXXX"}},
    {'L', {"X....", "X....", "X....", "X....", "X....", "X....", "XXXXX"}},
    {'M', {"X...X", "XX.XX", "X.X.X", "X.X.X", "X...X", "X...X", "X...X"}},
    {'O', {".XXX.", "X...X", "X...X", "X...X", "X...X", "X...X", ".XXX."}},
    {'R', {"XXXX.", "X...X", "X...X", "XXXX.", "X.X..", "X..X.", "X...X"}},
    {'S', {".XXXX", "X....", "X....", ".XXX.", "....X", "....X", "XXXX."}},
    {'T', {"XXXXX", "..X..", "..X..", "..X..", "..X..", "..X..", "..X.."}},
    {'V', {"X...X", "X...X", "X...X", "X...X", "X...X", ".X.X.", "..X.."}},
    {'X', {"X...X", "X...X", ".X.X.", "..X..", ".X.X.", "X...X", "X...X"}},
};

class Canvas {
public:
    Canvas() : pixels_(static_cast<std::size_t>(WIDTH * HEIGHT), Wall) {}

    void set(int x, int y, Colour c) {
        if (x >= 0 && x < WIDTH && y >= 0 && y < HEIGHT)
            pixels_[static_cast<std::size_t>(y * WIDTH + x)] = c;
    }
    std::uint8_t at(int x, int y) const { return pixels_[static_cast<std::size_t>(y * WIDTH + x)]; }

    void rect(int x, int y, int cx, int cy, Colour c) {
        for (int j = y; j < y + cy; ++j)
            for (int i = x; i < x + cx; ++i) set(i, j, c);
    }

    // A convex polygon, its corners in either turning direction.
    void polygon(const std::vector<Point>& corners, Colour c) {
        for (int y = 0; y < HEIGHT; ++y)
            for (int x = 0; x < WIDTH; ++x)
                if (inside(corners, {x + 0.5, y + 0.5})) set(x, y, c);
    }

    void disc(double cx, double cy, double r, Colour c) {
        for (int y = 0; y < HEIGHT; ++y)
            for (int x = 0; x < WIDTH; ++x)
                if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) <= r) set(x, y, c);
    }

    // A thick line through the points.
    void cable(const std::vector<Point>& points, double width, Colour c) {
        for (std::size_t k = 1; k < points.size(); ++k)
            for (int y = 0; y < HEIGHT; ++y)
                for (int x = 0; x < WIDTH; ++x)
                    if (distance({x + 0.5, y + 0.5}, points[k - 1], points[k]) <= width / 2)
                        set(x, y, c);
    }

    void text(const std::string& s, int x, int y, int scale, Colour c) {
        for (char ch : s) {
            if (const Letter* letter = find(ch)) {
                for (int row = 0; row < 7; ++row)
                    for (int col = 0; col < 5; ++col)
                        if (letter->rows[static_cast<std::size_t>(row)][col] == 'X')
                            rect(x + col * scale, y + row * scale, scale, scale, c);
            }
            x += 6 * scale;
        }
    }

    static int textWidth(const std::string& s, int scale) {
        return static_cast<int>(s.size()) * 6 * scale - scale;
    }

private:
    static bool inside(const std::vector<Point>& corners, Point p) {
        bool positive = false;
        bool negative = false;
        for (std::size_t k = 0; k < corners.size(); ++k) {
            const Point& a = corners[k];
            const Point& b = corners[(k + 1) % corners.size()];
            const double cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
            positive = positive || cross > 0;
            negative = negative || cross < 0;
        }
        return !(positive && negative);
    }

    static double distance(Point p, Point a, Point b) {
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        const double length2 = dx * dx + dy * dy;
        double t = length2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0;
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
    }

    static const Letter* find(char ch) {
        for (const Letter& letter : FONT)
            if (letter.c == ch) return &letter;
        return nullptr;
    }

    std::vector<std::uint8_t> pixels_;
};

void draw(Canvas& canvas) {
    // The desk, and the cables that run off behind the box.
    canvas.rect(0, 110, WIDTH, HEIGHT - 110, Desk);
    canvas.rect(0, 110, WIDTH, 3, DeskEdge);
    canvas.cable({{70, 62}, {40, 40}, {14, 34}, {0, 44}}, 5, CableDark);
    canvas.cable({{120, 60}, {118, 24}, {150, 10}, {200, 12}}, 4, CableGrey);
    canvas.rect(196, 7, 14, 10, Plug);

    // The box: front face, top face seen from above, right side face, and its shadow on the desk.
    const int left = 22;
    const int right = 224;
    const int top = 80;
    const int bottom = 152;
    const int depthX = 24;
    const int depthY = 28;
    canvas.rect(left + 4, bottom, right - left, 6, Shadow);
    canvas.polygon({{right, bottom},
                    {right + depthX, bottom - depthY},
                    {right + depthX + 8.0, bottom - depthY + 4.0},
                    {right + 8.0, bottom + 6.0}},
                   Shadow);
    canvas.polygon(
        {{left, top}, {right, top}, {right + depthX, top - depthY}, {left + depthX, top - depthY}},
        CaseTop);
    canvas.polygon({{right, top},
                    {right + depthX, top - depthY},
                    {right + depthX, bottom - depthY},
                    {right, bottom}},
                   CaseSide);
    canvas.rect(left, top, right - left, bottom - top, CaseFront);
    canvas.rect(left, top, right - left, 2, White);  // the front edge catches the light

    // The front panel: name, product line, a stripe, and the five status lights.
    const int panelX = left + 10;
    const int panelY = top + 6;
    const int panelCx = right - left - 20;
    const int panelCy = bottom - top - 12;
    canvas.rect(panelX, panelY, panelCx, panelCy, Panel);
    const std::string name = "VELTRIX";
    canvas.text(name, panelX + (panelCx - Canvas::textWidth(name, 3)) / 2, panelY + 4, 3, White);
    const std::string line = "SERVER MODEM";
    canvas.text(line, panelX + (panelCx - Canvas::textWidth(line, 1)) / 2, panelY + 28, 1, Stripe);
    canvas.rect(panelX, panelY + 37, panelCx, 2, Stripe);
    const Colour lights[] = {LedGreen, LedGreen, LedAmber, LedOff, LedRed};
    for (int k = 0; k < 5; ++k) {
        const double x = panelX + panelCx * (k + 0.5) / 5;
        canvas.disc(x, panelY + 49, 6, lights[k]);
    }
}

void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// BITMAPFILEHEADER, BITMAPINFOHEADER, 256 palette entries (blue, green, red, 0), then the rows
// from the bottom up, each padded to a multiple of four bytes.
std::vector<std::uint8_t> encode(const Canvas& canvas) {
    constexpr std::uint32_t stride = (WIDTH + 3) & ~3u;
    constexpr std::uint32_t imageSize = stride * HEIGHT;
    constexpr std::uint32_t offBits = 14 + 40 + 256 * 4;
    std::vector<std::uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    put32(out, offBits + imageSize);
    put32(out, 0);
    put32(out, offBits);
    put32(out, 40);
    put32(out, WIDTH);
    put32(out, HEIGHT);
    put16(out, 1);  // planes
    put16(out, 8);  // bits per pixel
    put32(out, 0);  // BI_RGB
    put32(out, imageSize);
    put32(out, 3780);  // 96 dots per inch
    put32(out, 3780);
    put32(out, 256);  // colours used
    put32(out, 0);    // all of them important
    for (std::size_t k = 0; k < 256; ++k) {
        const std::uint32_t rgb = k < PALETTE.size() ? PALETTE[k] : 0;
        out.push_back(static_cast<std::uint8_t>(rgb));
        out.push_back(static_cast<std::uint8_t>(rgb >> 8));
        out.push_back(static_cast<std::uint8_t>(rgb >> 16));
        out.push_back(0);
    }
    for (int y = HEIGHT - 1; y >= 0; --y) {
        for (int x = 0; x < WIDTH; ++x) out.push_back(canvas.at(x, y));
        for (std::uint32_t pad = WIDTH; pad < stride; ++pad) out.push_back(0);
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.bmp\n", argv[0]);
        return 2;
    }
    Canvas canvas;
    draw(canvas);
    const std::vector<std::uint8_t> bytes = encode(canvas);
    std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
