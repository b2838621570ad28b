#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class QFrame;
class QLabel;
class QRadioButton;

namespace zovi {

// Sheet 01, "Ficha 01 - Dados Iniciais": the identity and characteristics of the open
// declaration, read-only, and the method of the non-cumulative PIS/Pasep and Cofins credits,
// stored the moment it is chosen.
class frmDadContr : public QWidget {
    Q_OBJECT

public:
    explicit frmDadContr(QWidget *parent = nullptr);

    QLabel *lblTituloForm = nullptr;
    QList<QLabel *> lblTitulo;          // 0 to 33
    QList<QRadioButton *> optIn_Metodo; // 1 to 3 (0 unused)
    QFrame *FraDecla = nullptr, *Frame7 = nullptr, *Frame5 = nullptr, *Frame6 = nullptr,
           *Frame10 = nullptr, *Frame4 = nullptr, *Frame8 = nullptr, *Frame2 = nullptr,
           *Frame3 = nullptr, *Frame1 = nullptr, *fraPJ = nullptr;
    QWidget *PicIncidenciaNCumulativa = nullptr;

    QStringList aTexto;
    bool Carregando = false;
    int RespostaMensagem = 0;

private:
    void MontaJanela();
    void Form_Load();
    void Carrega_Label();
    void optIn_Metodo_Click(int indice);
};

} // namespace zovi
