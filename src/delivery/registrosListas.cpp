#include "delivery/registrosListas.h"

#include "delivery/arquivoDeclaracao.h"
#include "store/mensagens.h"

#include <functional>

namespace zovi {

namespace {
struct Filha {
    QString ficha;
    QString tabela;
    QString condicao; // after the parent's sequence column
    QString ordem;
    int sequencia;
};

// Writes the parent rows' records, each followed by the records its children give.
bool MontaPais(const QString &ficha, const QList<RegistroTabela> &registros, int tamanho,
               const std::function<bool(const RegistroTabela &)> &filhas = {}) {
    int numero = 0;
    for (const RegistroTabela &registro : registros) {
        ++numero;
        QString texto = Monta_REG_OVN(ficha, registro, {}, numero);
        if (texto.isEmpty() || !Grava_Registro_OVN(texto, tamanho))
            return false;
        if (filhas && !filhas(registro))
            return false;
    }
    return true;
}

bool GravaFilha(const Filha &filha, const QString &colunaPai, const QVariant &sequenciaPai,
                const QString &sufixo) {
    const QString condicao =
        colunaPai + " = ?" + (filha.condicao.isEmpty() ? "" : " AND In_Ficha = ?");
    QVariantList valores = {sequenciaPai};
    if (!filha.condicao.isEmpty())
        valores.append(filha.condicao);
    return Monta_FICHA_GERAL(filha.ficha, LeRegistros(filha.tabela, condicao, valores, filha.ordem),
                             sufixo, filha.sequencia, TamanhoRegistro(filha.ficha));
}

const QString OrdemRemetentes = " ORDER BY Nu_CNPJ_CPF, Va_Remet_Desti_Mercad_Insumos";
const QString OrdemMercadorias =
    " ORDER BY Co_Classificacao_Fiscal, Co_Ex, No_Mercadoria_Insumo, Va_Mercadoria_Insumo";
const QString OrdemPeriodos = " ORDER BY In_Trimestre, In_Coluna";

// Sheets 30 to 35 under each establishment (the condition holds the sheet code).
const QList<Filha> FilhasIPI = {
    {"30", "IPI_CREDITOS_DEBITOS", "30", OrdemPeriodos, 0},
    {"31", "IPI_CREDITOS_DEBITOS", "31", OrdemPeriodos, 0},
    {"32", "IPI_REMETENTE_DESTINATARIO_MERC_INS", "32", OrdemRemetentes, 1},
    {"33", "IPI_ENTRADAS_SAIDAS_MERC_INS", "33", OrdemMercadorias, 1},
    {"34", "IPI_REMETENTE_DESTINATARIO_MERC_INS", "34", OrdemRemetentes, 1},
    {"35", "IPI_ENTRADAS_SAIDAS_MERC_INS", "35", OrdemMercadorias, 1},
};

QString SeNulo(const QVariant &valor, const QString &padrao) {
    return valor.isNull() ? padrao : valor.toString();
}

QString TextoOuPadrao(const QVariant &valor, const QString &padrao) {
    return valor.isNull() || valor.toString().trimmed().isEmpty() ? padrao : valor.toString();
}
} // namespace

bool Monta_FICHA_IPI_29(const QList<RegistroTabela> &registros, const QString &sufixo,
                        int sequencia, int tamanho) {
    RotinaCorrente = "(Monta_FICHA_IPI_29)";
    for (const RegistroTabela &registro : registros) {
        QString texto = Monta_REG_OVN("29", registro, sufixo, sequencia);
        if (texto.isEmpty() || !Grava_Registro_OVN(texto, tamanho))
            return false;
    }
    return true;
}

bool Monta_FICHA_IPI(const QString &ficha, const QList<RegistroTabela> &registros, int tamanho) {
    RotinaCorrente = "(Monta_FICHA_IPI)";
    return MontaPais(ficha, registros, tamanho, [](const RegistroTabela &estabelecimento) {
        const QVariant seq = estabelecimento.Valor("In_Seq_Estabelecimento");
        const QString sufixo = estabelecimento.Valor("Nu_CNPJ_Estabelecimento").toString();
        if (!Monta_FICHA_IPI_29(LeRegistros("IPI_APURACAO_SALDO", "In_Seq_Estabelecimento = ?",
                                            {seq}, " ORDER BY In_Mes, In_Periodo"),
                                sufixo, 0, TamanhoRegistro("29")))
            return false;
        for (const Filha &filha : FilhasIPI)
            if (!GravaFilha(filha, "In_Seq_Estabelecimento", seq, sufixo))
                return false;
        return true;
    });
}

bool Monta_FICHA_TC(const QString &ficha, const QList<RegistroTabela> &registros, int tamanho) {
    RotinaCorrente = "(Monta_FICHA_TC)";
    const QString filha = ficha == "39" ? "40" : "42";
    return MontaPais(ficha, registros, tamanho, [&](const RegistroTabela &operacao) {
        return GravaFilha({filha, "TC_REMETENTES_DESTINATARIO_DIVISAS", filha,
                           " ORDER BY No_Empresa, Co_Pais, In_Condicao_Pessoa", 1},
                          "In_Seq_Ent_Sai", operacao.Valor("In_Seq_Ent_Sai"), {});
    });
}

bool Monta_FICHA_LE(const QString &ficha, const QList<RegistroTabela> &registros, int tamanho) {
    RotinaCorrente = "(Monta_FICHA_LE)";
    return MontaPais(ficha, registros, tamanho, [](const RegistroTabela &empresa) {
        return GravaFilha({"44", "LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO", {}, {}, 1},
                          "In_Seq_Empresa", empresa.Valor("In_Seq_Empresa"), {});
    });
}

bool Monta_FICHA_RET(const QString &ficha, const QList<RegistroTabela> &registros, int tamanho) {
    RotinaCorrente = "(Monta_FICHA_RET)";
    return MontaPais(ficha, registros, tamanho);
}

bool Monta_FICHA_BE(const QString &ficha, const QList<RegistroTabela> &registros, int tamanho) {
    RotinaCorrente = "(Monta_FICHA_BE)";
    return MontaPais(ficha, registros, tamanho);
}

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
        ++sequencia;
        if (!Grava_Registro_OVN(texto, tamanho))
            return false;
    }
    return true;
}

} // namespace zovi
