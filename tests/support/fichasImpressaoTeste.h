#pragma once

#include "support/baseTeste.h"
#include "support/paginaGravada.h"
#include "printing/paginaFicha.h"

#include <QList>
#include <QRegularExpression>
#include <QSqlRecord>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>

#include <memory>

namespace zovi::teste {

// A row of a sheet as the printers read it: the given columns and values.
QSqlRecord Registro(const QVariantMap &valores);
// Rows ready for a printer, at the first.
RegistrosImpressao Registros(const QList<QVariantMap> &linhas);

// A fresh database with the sheet dictionaries loaded, a current declaration of CNPJ
// 12345678000195 (calendar year 2004) and the print form on a recording canvas.
class ImpressaoFichasTeste : public TesteComBase {
protected:
    void SetUp() override;
    void TearDown() override;

    // Stores the declaration's columns and puts its row in RsDeclaracao; makes it current
    // (RegDeclaracao) unless told not to (codes without their names).
    void DefineDeclaracao(const QVariantMap &valores, bool tornaCorrente = true);
    // A new canvas, the page count at 0.
    void NovoDocumento();

    // The printed texts, in order; those of a page.
    QStringList Textos() const;
    QStringList TextosDaPagina(int pagina) const;
    // The first text that starts so; throws when there is none.
    const Impresso &Achado(const QString &inicio) const;
    bool FoiImpresso(const QString &inicio) const;
    // How many texts match, on each page from 1.
    QList<int> PorPagina(const QRegularExpression &padrao) const;
    // The column where a text printed in the size ends.
    double FimDe(const zovi::teste::Impresso &impresso) const;
    // The printable width in columns.
    double Largura() const { return impressora->LarguraEscala(); }

    QTemporaryDir pastaPdf;
    std::unique_ptr<PaginaGravada> impressora;
    FormImpressao form;
    qint64 chave = 0;

private:
    int documentos = 0;
};

// The text of a PDF through pdftotext -layout, pages split by form feeds.
QStringList PaginasPdf(const QString &arquivo);

} // namespace zovi::teste
