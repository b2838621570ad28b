#include "store/tipoPeriodo.h"

namespace zovi {

Periodicidade::Periodicidade(QStringView letras) : tipo(Nenhuma) {
    struct Letras {
        const char16_t *texto;
        Tipo tipo;
    };
    constexpr Letras tabela[] = {{u"M", Mensal},     {u"D", MensalD}, {u"DM", MensalDM},
                                 {u"T", Trimestral}, {u"A", Anual},   {u"TA", PorApuracao},
                                 {u"G", Geral}};
    for (const Letras &l : tabela)
        if (letras.compare(QStringView(l.texto), Qt::CaseInsensitive) == 0)
            tipo = l.tipo;
}

QString Periodicidade::ColunaPeriodo() const {
    return LinhasPorTrimestre() ? QStringLiteral("In_Trimestre") : QStringLiteral("In_Mes");
}

} // namespace zovi
