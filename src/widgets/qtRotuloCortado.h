#pragma once

#include <QLabel>

namespace zovi {

// A one-line label that shows as much of its text as its width holds, ending in "…" when cut,
// and never widens its window: a long name takes the room there is and no more.
class RotuloCortado : public QLabel {
public:
    explicit RotuloCortado(QWidget *parent = nullptr);

    void DefineTexto(const QString &texto);
    QString TextoCompleto() const { return completo; }

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *evento) override;
    void showEvent(QShowEvent *evento) override;

private:
    void Corta();

    QString completo;
};

} // namespace zovi
