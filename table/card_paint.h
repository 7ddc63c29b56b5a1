// SPDX-License-Identifier: GPL-3.0-or-later
// The built-in card faces and backs, painted at any pixel size: the art tools
// paint the program's pictures with them, and a finer screen paints its cards.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSize>

namespace zarnet {

// Suit outlines in a unit box centred on 0,0; suit 0..3 hearts, diamonds, clubs, spades.
QPainterPath SuitPath(int suit);
// Four colours: diamonds blue, clubs green.
QColor SuitColor(int suit, bool fourColour = false);
void DrawSuit(QPainter& p, int suit, QPointF centre, double size, bool flipped = false);
// The white card under a face or a back of w x h: small cards are filled to the
// edge, large ones get rounded corners and a grey rim.
void CardGround(QPainter& p, int w, int h, bool small);

// The face of suit 0..3 and rank 2..14 as laid out for its design size (below 100
// wide the small layout), painted onto `pixels`. At its own size it is the picture
// the program carries.
QImage PaintBuiltInFace(int suit, int rank, QSize design, QSize pixels, bool fourColour = false);
// Back 0..6 of the built-in set, likewise.
QImage PaintBuiltInBack(int n, QSize design, QSize pixels);
// Back 1..10 of the back library's painted sets 3..12, likewise.
QImage PaintBackOfSet(int set, int back, QSize design, QSize pixels);
QImage PaintSuitSymbol(int suit, int size, bool fourColour = false);
// The small symbol as the program carries it: a bitmap on the silver the store
// makes transparent.
QImage PaintSuitBitmap(int suit, bool fourColour = false);

}  // namespace zarnet
