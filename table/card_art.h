// SPDX-License-Identifier: GPL-3.0-or-later
// The card art store: faces, backs, suit symbols and the table background in the
// chosen design, size and colour, and the functions that draw them.
#pragma once

#include <QDate>
#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <tuple>

#include "engine/cards.h"
#include "table/art_names.h"
#include "table/deck_faces.h"

class QSvgRenderer;
class QTimer;

namespace zarnet {

// Named pictures of the program and of the libraries beside it.
class PictureSource {
 public:
  virtual ~PictureSource() = default;
  // Opens a library by file name; an empty name is the program itself. False when absent.
  virtual bool Open(const QString& library) = 0;
  virtual void Close() = 0;
  // type is "BITMAP", "RCDATA" or "JPEG"; a null image when the picture is absent.
  virtual QImage Read(const QString& type, const QString& name) = 0;
  // The bytes of a named resource that is no picture; empty when absent.
  virtual QByteArray ReadData(const QString& type, const QString& name) const {
    (void)type, (void)name;
    return {};
  }
};

// The folders a library is looked for in, in order: the program folder, its parent,
// then the installation's shared folder once one is set.
QStringList LibraryFolders(const QString& programFolder);
// Set once at start by an installed program; empty (the default) leaves two folders.
void SetInstalledLibraryFolder(const QString& folder);

// Libraries are Qt resource files under the library's file name, looked for in the
// folders above.
class ResourceSource : public PictureSource {
 public:
  explicit ResourceSource(QString programFolder) : folder_(std::move(programFolder)) {}
  ~ResourceSource() override { Close(); }
  bool Open(const QString& library) override;
  void Close() override;
  QImage Read(const QString& type, const QString& name) override;
  QByteArray ReadData(const QString& type, const QString& name) const override;

 private:
  QString folder_;
  QString file_;  // the registered library file, empty for the program
  QString root_;
};

// Bilinear resample in place. Sizes of 1 or less leave the picture alone; palette
// and grey pictures are refused with the error text.
bool ResizePng(QImage& picture, int width, int height, QString* error = nullptr);

class CardArt {
 public:
  explicit CardArt(std::unique_ptr<PictureSource> source);
  ~CardArt();

  // Choices (set by the options and the window size).
  int FaceDesign = 0;
  int BackSet = 0;
  int BgPattern = 2;
  int BgColour = 0;
  bool AlwaysOneBack = false;
  // Diamonds blue and clubs green, where the design allows it (FourColourApplies).
  bool FourColourSuits = false;
  double Scale = 1.0;
  bool SmallWindow = true;
  int ClientWidth = 760;
  int ClientHeight = 500;
  int LanguageIndex = 0;
  // Device pixels per window pixel. Above 1, cards drawn into a target of finer
  // pixels are painted at its real pixel size: the built-in faces and backs and
  // the painted back sets by their painters, a library's faces and the decks' own
  // backs from the SVG decks the libraries carry. Where an older library lacks
  // them, its large pictures are resampled once to the real size.
  double DevicePixelRatio = 1.0;
  // Off, every card of a finer target is resampled from the held pictures.
  bool PaintFinePictures = true;

  // The store.
  QImage SmallFace[57];
  QImage LargeFace[57];
  QImage SmallSuit[4];
  QImage LargeSuit[4];
  QImage SmallBack[10];
  QImage SmallBackRotated[10];
  QImage LargeBack[20];
  QImage Background;

  bool WideDesign = true;
  int CardSizeClass = 1;
  int CardWidth = 71;
  int CardHeight = 96;
  int CardShiftX = 0;
  int BackOfDay = 1;

  // Shows the Attention window; tests record the lines instead.
  std::function<void(const QStringList&)> Notice;
  std::function<QDate()> Today = [] { return QDate::currentDate(); };

  bool LoadFaceDesign();
  bool LoadBackSet();
  bool LoadBackground(bool libraryBackground);
  void ChooseBackOfDay();
  // Recomputes the size class and card size from Scale and the design.
  void UpdateCardSize();

  const QImage* FaceSmall(CardCode code) const;
  const QImage* FaceLarge(CardCode code) const;

  void DrawCard(int x, int y, CardCode code, QImage& target) const;
  void DrawBack(int x, int y, QImage& target) const;
  void DrawBackRotated(int x, int y, QImage& target) const;
  void DrawScaled(int x, int y, const QImage& picture, bool rounded, int w, int h,
                  QImage& target) const;

  // Whether the faces of the loaded design can be painted at any pixel size.
  bool FacesPaintFine() const;
  // Paints the next of the deck's faces and the back of the day, at the card size
  // of a finer screen, that is not painted yet; false once all are. Runs on a
  // short timer after a load, so a card's first draw rarely waits for it.
  bool PaintAhead();

 private:
  bool OpenLibrary(const QString& name);
  void MissingFile(const QString& name);
  bool ReadFaces(int design, bool large);
  // The read faces and suit symbols of one size in four colours.
  void FourColourFaces(int design, bool large);
  bool ReadBacks(bool builtIn, const QString& suffix, bool small);
  bool LoadLargeBacksToo();
  // A picture into the logical rect of a target with finer pixels.
  void DrawFine(int x, int y, const QImage& picture, bool rounded, int w, int h,
                QImage& target) const;
  // The small size's black outline, drawn in a target with finer pixels.
  void DrawFineOutline(int x, int y, int w, int h, QImage& target) const;
  // The face of a slot or the back 0..9 (upright or turned) painted at w x h window
  // pixels times dpr; null when there is nothing to paint it from.
  enum class Fine { Face, Back, BackTurned };
  const QImage* FinePicture(Fine kind, int index, int w, int h, double dpr) const;
  QImage PaintFine(Fine kind, int index, QSize pixels) const;
  QSvgRenderer* Deck(const QString& name) const;
  void ReadDeckFaces(int design);
  void StartPaintingAhead();
  std::unique_ptr<PictureSource> source_;
  // The faces of the loaded library design, the decks' own backs of the loaded set
  // (by back 0..9), and the decks they come from.
  std::map<int, DeckFace> deckFaces_;
  std::map<int, DeckBack> deckBacks_;
  std::map<QString, QByteArray> deckFiles_;
  mutable std::map<QString, std::unique_ptr<QSvgRenderer>> decks_;
  mutable std::map<std::tuple<Fine, int, int, int>, QImage> fine_;
  std::unique_ptr<QTimer> ahead_;
};

}  // namespace zarnet
