// The fixed texts of the main window and its dialogs.
#pragma once

#include <QString>

namespace rumitaku::window {

// The blank between the two parts is the ideographic space U+3000.
inline const QString kCaption = QStringLiteral("ヨルマキ　条件イベントID整列ツール「ルミタク」");
inline const QString kAppTitle = QStringLiteral("ルミタク");

inline const QString kLabel1Index3 =
    QStringLiteral("①↓条件イベントIDの開始番号を入力して下さい（最大9999）");
inline const QString kLabel1Index2 =
    QStringLiteral("②条件イベントID番号を整列させるシナリオを選択してください。");
inline const QString kLabel1Index5 =
    QStringLiteral("←③このボタンを押すと条件イベントIDを整列させた新しいファイルが生成されます。");
inline const QString kLabel2 = QStringLiteral("CE_");
inline const QString kStartNoDefault = QStringLiteral("0000");
inline const QString kChkSub = QStringLiteral("サブルーチンも置き換える");
inline const QString kCmdBrowse = QStringLiteral("参照");
inline const QString kCmdWrite = QStringLiteral("ID整列開始！");
inline const QString kCmdClose = QStringLiteral("閉じる");

inline const QString kDialogTitle = QStringLiteral("snrファイルを選択してください。");
// The description already names the pattern, so it is shown exactly as written.
inline const QString kDialogFilter = QStringLiteral("ヨルマキシナリオファイル(*.snr)");

}  // namespace rumitaku::window
