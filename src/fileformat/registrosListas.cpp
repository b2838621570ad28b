/*
 * Builds the records of the sheets that are lists of rows, where a row may own rows of other
 * sheets. A builder hands its rows to MontaPais, which writes them through Monta_FICHA_GERAL and
 * gets called back after each one to write the children. The callback takes the row's sequence
 * value and passes it to a FilhasDosPais, which picks the matching rows out of a child table it
 * read once. Children thus stand right behind their parent in the output, and a False from a write
 * travels back through the callback and ends the sheet. Monta_Aplic_Fiscais stands apart: it puts
 * its fixed record together by hand.
 */
#include "fileformat/registrosListas.h"

#include "fileformat/arquivoDeclaracao.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/mensagens.h"
#include "store/perfilFicha.h"

#include <QHash>

#include <functional>

namespace zovi {

namespace {
// A child sheet of a record-list sheet: its rows hang from the parent row's sequence.
struct Filha {
    QString ficha;
    OrigemLinhas origem;
    // Number given to the first child record under each parent; the count starts over with the
    // next parent.
    int sequencia;
};

// The rows of one child sheet under each parent row, from the declaration's rows.
class FilhasDosPais {
public:
    // Keeps a pointer to linhas, so the declaration's rows must outlive this object. The record
    // size is looked up once here and serves all the parents.
    FilhasDosPais(const Filha &filha, LinhasDeclaracao &linhas)
        : filha(filha), linhas(&linhas), tamanho(TamanhoRegistro(filha.ficha)) {}

    // Const for its callers, although the first call fills the mutable cache. A null parent
    // sequence converts to 0, so the lookup is then made for 0.
    QList<RegistroTabela> Linhas(const QVariant &sequenciaPai) const {
        // The child table is read at the first parent row, then kept for the others.
        if (!lida) {
            daOrigem = linhas->DaOrigem(filha.origem);
            lida = true;
        }
        return daOrigem.DaFicha(filha.ficha, sequenciaPai.toLongLong());
    }

    bool Grava(const QVariant &sequenciaPai, const QString &sufixo) const {
        return Monta_FICHA_GERAL(filha.ficha, Linhas(sequenciaPai), sufixo, filha.sequencia,
                                 tamanho);
    }

private:
    Filha filha;
    LinhasDeclaracao *linhas;
    int tamanho;
    mutable bool lida = false;
    mutable LinhasDaOrigem daOrigem;
};

// Writes the parent rows' records, numbered from 1, each followed by the records its children
// give.
bool MontaPais(const QString &ficha, const QList<RegistroTabela> &registros, int tamanho,
               const std::function<bool(const RegistroTabela &)> &filhas = {}) {
    // Parent records get no key suffix; the empty third argument says so. Without filhas, nothing
    // is written between one parent and the next.
    return Monta_FICHA_GERAL(ficha, registros, {}, 1, tamanho, filhas);
}

// These texts must stay above FilhasIPI: the list copies them while it is initialised, and objects
// of one source file are initialised in the order in which they are defined.
const QString OrdemRemetentes = "Nu_CNPJ_CPF, Va_Remet_Desti_Mercad_Insumos";
const QString OrdemMercadorias =
    "Co_Classificacao_Fiscal, Co_Ex, No_Mercadoria_Insumo, Va_Mercadoria_Insumo";
const QString OrdemPeriodos = "In_Trimestre, In_Coluna";

const QString Estabelecimento = "In_Seq_Estabelecimento";
const QString Estabelecimentos = "IPI_ESTABELECIMENTOS";

// Sheets 30 to 35 under each establishment.
const QList<Filha> FilhasIPI = {
    {"30", {"IPI_CREDITOS_DEBITOS", OrdemPeriodos, true, Estabelecimento, Estabelecimentos}, 0},
    {"31", {"IPI_CREDITOS_DEBITOS", OrdemPeriodos, true, Estabelecimento, Estabelecimentos}, 0},
    {"32",
     {"IPI_REMETENTE_DESTINATARIO_MERC_INS", OrdemRemetentes, true, Estabelecimento,
      Estabelecimentos},
     1},
    {"33",
     {"IPI_ENTRADAS_SAIDAS_MERC_INS", OrdemMercadorias, true, Estabelecimento, Estabelecimentos},
     1},
    {"34",
     {"IPI_REMETENTE_DESTINATARIO_MERC_INS", OrdemRemetentes, true, Estabelecimento,
      Estabelecimentos},
     1},
    {"35",
     {"IPI_ENTRADAS_SAIDAS_MERC_INS", OrdemMercadorias, true, Estabelecimento, Estabelecimentos},
     1},
};

// Replaces only a null; an empty text comes back as it is.
QString SeNulo(const QVariant &valor, const QString &padrao) {
    return valor.isNull() ? padrao : valor.toString();
}

// Stricter than SeNulo: an empty or all-blank text also gives the default. Any other text comes
// back untrimmed.
QString TextoOuPadrao(const QVariant &valor, const QString &padrao) {
    return valor.isNull() || valor.toString().trimmed().isEmpty() ? padrao : valor.toString();
}
} // namespace

// The caller has already narrowed registros to one establishment and passes that establishment's
// CNPJ as sufixo, which ends the key.
bool Monta_FICHA_IPI_29(const QList<RegistroTabela> &registros, const QString &sufixo,
                        int sequencia, int tamanho) {
    RotinaCorrente = "(Monta_FICHA_IPI_29)";
    // The key of a sheet 29 record takes no sequence: every row gets the one given.
    static const QString ficha = QStringLiteral("29");
    return Monta_FICHA_GERAL(ficha, registros, sufixo, sequencia, tamanho);
}

// Under each establishment come first its sheet 29 records, then sheets 30 to 35 in the order of
// FilhasIPI. Changing the order of that list changes the order of the records in the file.
bool Monta_FICHA_IPI(const QString &ficha, const QList<RegistroTabela> &registros, int tamanho,
                     LinhasDeclaracao &linhas) {
    RotinaCorrente = "(Monta_FICHA_IPI)";
    // Sheet 29 is kept out of FilhasIPI because its rows are written through Monta_FICHA_IPI_29
    // and not through Grava.
    const FilhasDosPais saldos(
        {"29",
         {"IPI_APURACAO_SALDO", "In_Mes, In_Periodo", false, Estabelecimento, Estabelecimentos},
         0},
        linhas);
    // Made before the first establishment and shared by all of them; if they were made inside the
    // callback, the kept child rows would be lost at each establishment.
    QList<FilhasDosPais> filhas;
    for (const Filha &filha : FilhasIPI)
        filhas.append(FilhasDosPais(filha, linhas));
    const int tamanho29 = TamanhoRegistro("29");
    return MontaPais(ficha, registros, tamanho, [&](const RegistroTabela &estabelecimento) {
        const QVariant seq = estabelecimento.Valor(Estabelecimento);
        // The establishment's CNPJ closes the key of its child records. The rest of the key
        // carries the declaration's CNPJ, so this suffix is what ties a record to its
        // establishment.
        const QString sufixo = estabelecimento.Valor("Nu_CNPJ_Estabelecimento").toString();
        if (!Monta_FICHA_IPI_29(saldos.Linhas(seq), sufixo, 0, tamanho29))
            return false;
        for (const FilhasDosPais &filha : filhas)
            if (!filha.Grava(seq, sufixo))
                return false;
        return true;
    });
}

// The number of the child sheet is not fixed: ContrapartesDaOperacao gives it from the parent
// sheet, so one builder serves more than one kind of operation.
bool Monta_FICHA_TC(const QString &ficha, const QList<RegistroTabela> &registros, int tamanho,
                    LinhasDeclaracao &linhas) {
    RotinaCorrente = "(Monta_FICHA_TC)";
    const FilhasDosPais divisas(
        {QString::number(ContrapartesDaOperacao(ficha)),
         {"TC_REMETENTES_DESTINATARIO_DIVISAS", "No_Empresa, Co_Pais, In_Condicao_Pessoa", true,
          "In_Seq_Ent_Sai", "TC_ENTRADAS_SAIDAS_EXTERIOR"},
         1},
        linhas);
    return MontaPais(ficha, registros, tamanho, [&](const RegistroTabela &operacao) {
        // No suffix here, unlike the IPI children; the records are numbered from 1 again under
        // each operation.
        return divisas.Grava(operacao.Valor("In_Seq_Ent_Sai"), {});
    });
}

bool Monta_FICHA_LE(const QString &ficha, const QList<RegistroTabela> &registros, int tamanho,
                    LinhasDeclaracao &linhas) {
    RotinaCorrente = "(Monta_FICHA_LE)";
    // Sheet 44 keeps the order in which its rows were stored.
    const FilhasDosPais resultados({"44",
                                    {"LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO", "rowid", false,
                                     "In_Seq_Empresa", "LE_LUCROS_EXTERIOR"},
                                    1},
                                   linhas);
    return MontaPais(ficha, registros, tamanho, [&](const RegistroTabela &empresa) {
        return resultados.Grava(empresa.Valor("In_Seq_Empresa"), {});
    });
}

// A plain list with no child sheets: records numbered from 1, one after another.
bool Monta_FICHA_RET(const QString &ficha, const QList<RegistroTabela> &registros, int tamanho) {
    RotinaCorrente = "(Monta_FICHA_RET)";
    return MontaPais(ficha, registros, tamanho);
}

bool Monta_FICHA_BE(const QString &ficha, const QList<RegistroTabela> &registros, int tamanho) {
    RotinaCorrente = "(Monta_FICHA_BE)";
    return MontaPais(ficha, registros, tamanho);
}

// Lays the record out here instead of through Monta_REG_OVN: the key, two codes, the name of the
// act's nature and two dates. With both codes null, the name null and the dates blank, the key is
// followed by "0", "0", 30 spaces and sixteen zeros, 48 characters in all.
bool Monta_Aplic_Fiscais(const QString &ficha, const QList<RegistroTabela> &registros,
                         int sequencia, int tamanho) {
    RotinaCorrente = "(Monta_Aplic_Fiscais)";
    for (const RegistroTabela &registro : registros) {
        const QVariant natureza = registro.Valor("NO_NATUREZA_ATO");
        QString texto = Monta_CHAVE_OVN(ficha, registro, {}, sequencia) +
                        SeNulo(registro.Valor("Co_Beneficio_Fiscal"), "0") +
                        SeNulo(registro.Valor("Co_Projeto"), "0") +
                        SeNulo(natureza, QString()).leftJustified(30, ' ') +
                        TextoOuPadrao(registro.Valor("DA_INICIO_VIGENCIA"), "00000000") +
                        TextoOuPadrao(registro.Valor("DA_FIM_VIGENCIA"), "00000000");
        // Raised after the key has taken the number, so the first record carries the sequencia
        // received.
        ++sequencia;
        if (!Grava_Registro_OVN(texto, tamanho))
            return false;
    }
    return true;
}

} // namespace zovi
