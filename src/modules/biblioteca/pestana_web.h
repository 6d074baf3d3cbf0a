#pragma once

#include <QWidget>

namespace vellisca {

// The library's "Recursos de Vellisca en la web" tab: what these links are, the resource groups and the maker's
// web pages. Everything opens in the browser; nothing is downloaded here.
class PestanaWeb : public QWidget {
    Q_OBJECT

public:
    explicit PestanaWeb(QWidget* padre = nullptr);
};

} // namespace vellisca
