#pragma once

class QTranslator;

namespace zovi {

// Installs Qt's own Brazilian Portuguese texts (standard buttons, file and print dialogs) from
// Qt's translations folder; the translator belongs to the application. Null when the file is
// missing (the dialogs then stay in English).
QTranslator *InstalaTraducoesQt();

} // namespace zovi
