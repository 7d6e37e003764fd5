#pragma once
// Points and rectangles in character cells. A rectangle is half-open: A is the top-left
// cell, B the cell just right of and below the last one.

struct TPoint {
    int X = 0;
    int Y = 0;

    friend bool operator==(const TPoint&, const TPoint&) = default;
    TPoint& operator+=(const TPoint& d) { X += d.X; Y += d.Y; return *this; }
    TPoint& operator-=(const TPoint& d) { X -= d.X; Y -= d.Y; return *this; }
    friend TPoint operator+(TPoint a, const TPoint& b) { return a += b; }
    friend TPoint operator-(TPoint a, const TPoint& b) { return a -= b; }
};

struct TRect {
    TPoint A;
    TPoint B;

    TRect() = default;
    TRect(int ax, int ay, int bx, int by) : A{ax, ay}, B{bx, by} {}
    TRect(TPoint a, TPoint b) : A(a), B(b) {}

    void Assign(int ax, int ay, int bx, int by) { A = {ax, ay}; B = {bx, by}; }
    void Move(int dx, int dy) { A.X += dx; A.Y += dy; B.X += dx; B.Y += dy; }
    void Grow(int dx, int dy) { A.X -= dx; A.Y -= dy; B.X += dx; B.Y += dy; Normalize(); }
    // Shrinks to the part common with r; an empty result becomes (0,0)-(0,0) after
    // normalisation, as the classic framework does.
    void Intersect(const TRect& r);
    void Union(const TRect& r);
    bool Contains(TPoint p) const { return p.X >= A.X && p.X < B.X && p.Y >= A.Y && p.Y < B.Y; }
    bool Empty() const { return A.X >= B.X || A.Y >= B.Y; }
    bool Equals(const TRect& r) const { return A == r.A && B == r.B; }
    int Width() const { return B.X - A.X; }
    int Height() const { return B.Y - A.Y; }
    friend bool operator==(const TRect&, const TRect&) = default;

private:
    void Normalize();
};

inline void TRect::Normalize()
{
    if (A.X >= B.X || A.Y >= B.Y) {
        A = {0, 0};
        B = {0, 0};
    }
}

inline void TRect::Intersect(const TRect& r)
{
    if (r.A.X > A.X) A.X = r.A.X;
    if (r.A.Y > A.Y) A.Y = r.A.Y;
    if (r.B.X < B.X) B.X = r.B.X;
    if (r.B.Y < B.Y) B.Y = r.B.Y;
    Normalize();
}

inline void TRect::Union(const TRect& r)
{
    if (r.A.X < A.X) A.X = r.A.X;
    if (r.A.Y < A.Y) A.Y = r.A.Y;
    if (r.B.X > B.X) B.X = r.B.X;
    if (r.B.Y > B.Y) B.Y = r.B.Y;
}
