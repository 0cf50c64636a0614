// The end of the program when the window has no display to open on.
#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

namespace rumitaku::qt {

// Qt ends the program with abort() and English lines when its platform cannot
// start, as when no display can be reached. While an instance is watching (from
// its making until watchEnds), that end instead says in Japanese that no display
// could be reached and exits with 1; Qt's messages of the meantime are held back
// and, when the platform did start, passed on.
class NoDisplayWatch {
 public:
  NoDisplayWatch();
  ~NoDisplayWatch();
  NoDisplayWatch(const NoDisplayWatch&) = delete;
  NoDisplayWatch& operator=(const NoDisplayWatch&) = delete;

  void watchEnds();

 private:
  QtMessageHandler previous_ = nullptr;
  bool watching_ = true;
};

}  // namespace rumitaku::qt
