#!/usr/bin/env python3
"""Writes the encoding corpus: every text below as a data file in each 8-bit code page of its
language (the texts use only characters all of them hold), and once in UTF-8 (the reference the
test decodes the others against).

    python3 tests/render/encodings/make-corpus.py   # rewrites the files next to this script
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))

RUSSIAN = ["cp1251", "koi8-r", "cp866"]
WESTERN = ["cp1252", "latin-1", "iso8859-15"]
EURO = ["cp1252", "iso8859-15"]  # ISO-8859-1 has no euro sign

# name, code pages, title, header, labels (one data line each, values appended)
TEXTS = [
    ("ru-engine", RUSSIAN, "Испытание двигателя, стенд 4",
     "Время;Обороты;Нагрузка;Температура масла",
     ["10:00", "10:05", "10:10", "10:15", "10:20"]),
    ("ru-boiler", RUSSIAN, "Котельная 2: давление и температура воды",
     "Время;Давление подачи;Давление обратки;Температура",
     ["пн 08:00", "пн 12:00", "пн 16:00", "вт 08:00", "вт 12:00"]),
    ("ru-battery", RUSSIAN, "Разряд аккумулятора, ячейка 7",
     "Минута;Напряжение;Ток;Ёмкость",
     ["начало", "1 мин", "2 мин", "3 мин", "конец"]),
    ("ru-weather", RUSSIAN, "Метеостанция Северная, январь",
     "День;Температура воздуха;Влажность;Ветер",
     ["1 янв", "2 янв", "3 янв", "4 янв", "5 янв"]),
    ("ru-pump", RUSSIAN, "Насосная станция: расход и напор",
     "Смена;Расход;Напор;Мощность",
     ["утро", "день", "вечер", "ночь", "утро"]),
    ("ru-furnace", RUSSIAN, "Печь отжига, зона нагрева 3",
     "Время;Термопара верх;Термопара низ;Уставка",
     ["00:00", "00:30", "01:00", "01:30", "02:00"]),
    ("ru-vibration", RUSSIAN, "Вибрация подшипника вентилятора",
     "Замер;Скорость;Ускорение;Перемещение",
     ["первый", "второй", "третий", "четвёртый", "пятый"]),
    ("ru-climate", RUSSIAN, "Климатическая камера: цикл испытаний",
     "Шаг;Температура;Влажность;Давление",
     ["нагрев", "выдержка", "охлаждение", "выдержка", "сушка"]),
    ("de-engine", WESTERN, "Motorprüfstand 4: Drehzahl und Öltemperatur",
     "Zeit;Drehzahl;Last;Öltemperatur °C",
     ["10:00", "10:05", "10:10", "10:15", "10:20"]),
    ("de-heating", WESTERN, "Heizungsanlage Süd: Wärmemengenzähler",
     "Uhrzeit;Vorlauf °C;Rücklauf °C;Durchfluß",
     ["Mo 06:00", "Mo 12:00", "Di 06:00", "Di 12:00", "Mi 06:00"]),
    ("de-strain", WESTERN, "Dehnungsmessung an Brückenträger (µm/m)",
     "Meßpunkt;Dehnung µm/m;Temperatur °C;Größe",
     ["Süd", "Nord", "Ost", "West", "Mitte"]),
    ("fr-oven", WESTERN, "Four de séchage n°3 : température et humidité",
     "Heure;Température °C;Humidité;Débit",
     ["début", "étape 1", "étape 2", "étape 3", "fin"]),
    ("fr-station", WESTERN, "Station météo du Pré-Saint-Gervais, février",
     "Jour;Température;Pluie;Vent",
     ["lundi", "mardi", "mercredi", "jeudi", "vendredi"]),
    ("fr-cuve", WESTERN, "Cuve de fermentation : pression et niveau",
     "Relevé;Pression;Niveau;Densité",
     ["matinée", "après-midi", "soirée", "nuit", "matinée"]),
    ("en-sensor", WESTERN, "Sensor bench: drift at 25 °C, ±0.5 µV",
     "Time;Drift µV;Offset µV;Temperature °C",
     ["0 min", "5 min", "10 min", "15 min", "20 min"]),
    ("de-energy", EURO, "Stromzähler Halle 2: Verbrauch und Kosten in €",
     "Monat;Verbrauch kWh;Kosten €;Preis €/kWh",
     ["Jänner", "Februar", "März", "April", "Mai"]),
    ("fr-facture", EURO, "Facture énergie : coût mensuel en €",
     "Mois;Consommation kWh;Coût €;Prix €/kWh",
     ["janvier", "février", "mars", "avril", "mai"]),
    ("en-kiln", WESTERN, "Kiln firing log, cone 6, 1222 °C peak",
     "Step;Chamber °C;Flue °C;Damper",
     ["ramp", "hold", "peak", "cool", "done"]),
]

VALUES = ["1200;35;80", "1450;40;84", "1500;38;87", "900;45;90", "1100;42;91"]


def text_of(title, header, labels):
    lines = [title, header]
    for label, values in zip(labels, VALUES):
        lines.append(label + ";" + values)
    return "\r\n".join(lines) + "\r\n"


def main():
    os.makedirs(os.path.join(HERE, "utf8"), exist_ok=True)
    for name, pages, title, header, labels in TEXTS:
        text = text_of(title, header, labels)
        with open(os.path.join(HERE, "utf8", name + ".csv"), "wb") as f:
            f.write(text.encode("utf-8"))
        for page in pages:
            with open(os.path.join(HERE, name + "." + page + ".csv"), "wb") as f:
                f.write(text.encode(page))
    print("wrote", sum(len(p) for _, p, *_ in TEXTS), "files and", len(TEXTS), "references")


if __name__ == "__main__":
    main()
