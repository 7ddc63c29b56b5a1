// SPDX-License-Identifier: GPL-3.0-or-later
// A picture control of the window: it shows its own off-screen picture and
// hands mouse and key events to whoever placed it.
#pragma once

#include <QAccessible>
#include <QHelpEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <functional>

namespace zarnet {

class TImageArea : public QWidget {
 public:
  explicit TImageArea(QWidget* parent) : QWidget(parent) { setMouseTracking(true); }

  QImage picture;
  std::function<void(QMouseEvent*)> MouseUp;
  std::function<void(QMouseEvent*)> MouseMove;
  std::function<void()> Click;
  // A balloon of its own; true when it handled the event.
  std::function<bool(QHelpEvent*)> ToolTip;
  // A key for the area while it has the focus; true when it was used. An
  // area with a Click also takes Enter and Space as a click.
  std::function<bool(QKeyEvent*)> KeyPress;
  // What a screen reader calls the area; its name is the accessible name.
  QAccessible::Role AccessibleRole = QAccessible::Graphic;
  // The area draws the focus ring itself (a hand marks its chosen card instead).
  bool FocusRing = true;

  // Shows the picture now: the engine's pacing relies on a drawn table.
  void Refresh() { repaint(); }

 protected:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::ToolTip && ToolTip && ToolTip(static_cast<QHelpEvent*>(e)))
      return true;
    return QWidget::event(e);
  }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    if (!picture.isNull()) p.drawImage(0, 0, picture);
    if (hasFocus() && FocusRing) {
      // Dark under light, so that the ring shows on any picture and background.
      p.setRenderHint(QPainter::Antialiasing);
      p.setBrush(Qt::NoBrush);
      p.setPen(QPen(QColor(0, 0, 0, 200), 4));
      p.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 6, 6);
      p.setPen(QPen(QColor(255, 255, 0), 2));
      p.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 6, 6);
    }
  }
  void keyPressEvent(QKeyEvent* e) override {
    if (KeyPress && KeyPress(e)) return;
    const bool press =
        e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space;
    if (Click && press && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
      Click();
      return;
    }
    QWidget::keyPressEvent(e);
  }
  void focusInEvent(QFocusEvent* e) override {
    update();
    QWidget::focusInEvent(e);
  }
  void focusOutEvent(QFocusEvent* e) override {
    update();
    QWidget::focusOutEvent(e);
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (MouseUp) MouseUp(e);
    if (Click && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) Click();
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (MouseMove) MouseMove(e);
  }
};

}  // namespace zarnet
