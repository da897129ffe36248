// The page's own texts in English and Russian, the choice of language, and
// the locale's number separators. Crosses to C++: the separators, as code
// points, through the form module.
"use strict";
(function (exports) {
  const title = "Sailboat";

  const texts = {
    en: {
      alternative: "A program that teaches two-dimensional transformations. An 800 by 800 pixel paint area " +
        "shows a sailing boat. Beside it, in Russian, three groups of controls: a scale factor with the button " +
        "Масштабировать, an angle of rotation in whole degrees with the button Повернуть, and a shift to the " +
        "right and upwards in whole pixels with the button Сдвинуть. Scale by 1 first: it draws the boat. " +
        "After every command the page reads the picture's description.",
      loading: "Loading " + title + "…",
      downloading: (received, total) => "Downloading " + title + ": " + received + " of " + total + " kB",
      ended: "The program has ended.",
      restart: "Start it again",
      noWasm: title + " cannot run in this browser: it needs WebAssembly. Use a current version of " +
        "Chromium, Chrome, Edge, Firefox or Safari (15.4 or later).",
      fromFile: (page) => "This page cannot run when it is opened as a file: the browser loads the program " +
        "only from a web server. Publish this folder on a web server, or open " + page + ", the one-file " +
        "page in this folder, which runs from a disk.",
      httpFailed: (file, status) => "The program could not be downloaded: the server answered " + status +
        " for " + file + ".",
      networkFailed: (file, why) => "The program could not be downloaded: the connection failed while " +
        "loading " + file + (why ? " (" + why + ")" : "") + ". Check the network and reload the page.",
      damaged: "The downloaded program is damaged; reload the page.",
      needsOnline: "Part of " + title + " is missing from the copy kept on this device. Open this page once " +
        "while connected to the network: it then works offline again.",
      blocked: "The web server's security policy (Content-Security-Policy) does not let this page run its " +
        "program. The page needs script-src 'self' 'wasm-unsafe-eval' and style-src 'self'; ask whoever " +
        "runs the server.",
      updatedMeanwhile: title + " was updated on the server while this page was loading. Reload the page.",
      startFailed: (why) => "The program could not start: " + why,
      updated: title + " has been updated to a new version.",
      updateReady: "A new version of " + title + " has been downloaded. It starts the next time the page is opened.",
      offlineReady: title + " is ready to work offline.",
      starting: title + " is still starting: the command runs as soon as it is ready.",
      noRoom: "The browser has no room left to keep " + title + " for use offline; it works while online. " +
        "Free some storage for this site to use it offline.",
    },
    ru: {
      alternative: "Программа, которая учит двумерным преобразованиям. Область рисования 800 на 800 пикселей " +
        "показывает парусник. Рядом три группы элементов управления: коэффициент масштабирования с кнопкой " +
        "«Масштабировать», угол поворота в целых градусах с кнопкой «Повернуть» и смещение вправо и вверх в " +
        "целых пикселях с кнопкой «Сдвинуть». Сначала масштабируйте на 1: это рисует кораблик. После каждой " +
        "команды страница зачитывает описание рисунка.",
      loading: "Загрузка программы " + title + "…",
      downloading: (received, total) => "Загрузка программы " + title + ": " + received + " из " + total + " КБ",
      ended: "Программа завершена.",
      restart: "Запустить снова",
      noWasm: "Программа " + title + " не может работать в этом браузере: ей нужен WebAssembly. Откройте её " +
        "в современной версии Chromium, Chrome, Edge, Firefox или Safari (15.4 или новее).",
      fromFile: (page) => "Эта страница не работает, когда она открыта как файл: браузер загружает программу " +
        "только с веб-сервера. Опубликуйте эту папку на веб-сервере или откройте " + page + " — страницу-файл " +
        "из этой же папки, которая работает с диска.",
      httpFailed: (file, status) => "Не удалось загрузить программу: сервер ответил " + status +
        " на запрос файла " + file + ".",
      networkFailed: (file, why) => "Не удалось загрузить программу: соединение прервалось при загрузке файла " +
        file + (why ? " (" + why + ")" : "") + ". Проверьте сеть и перезагрузите страницу.",
      damaged: "Загруженная программа повреждена; перезагрузите страницу.",
      needsOnline: "В копии программы " + title + ", сохранённой на этом устройстве, недостаёт части файлов. " +
        "Откройте эту страницу один раз при подключении к сети: после этого она снова будет работать без сети.",
      blocked: "Политика безопасности веб-сервера (Content-Security-Policy) не даёт этой странице запустить " +
        "программу. Странице нужны script-src 'self' 'wasm-unsafe-eval' и style-src 'self'; обратитесь к " +
        "тому, кто ведает сервером.",
      updatedMeanwhile: "Программа " + title + " обновилась на сервере, пока страница загружалась. " +
        "Перезагрузите страницу.",
      startFailed: (why) => "Программа не смогла запуститься: " + why,
      updated: "Программа " + title + " обновлена до новой версии.",
      updateReady: "Загружена новая версия программы " + title + ". Она запустится, когда страница будет " +
        "открыта в следующий раз.",
      offlineReady: "Программа " + title + " готова к работе без сети.",
      starting: "Программа " + title + " ещё запускается: команда будет выполнена, как только она будет готова.",
      noRoom: "В браузере не хватает места, чтобы сохранить программу " + title + " для работы без сети; " +
        "при подключении к сети она работает. Освободите место для этого сайта, чтобы работать без сети.",
    },
  };

  // The first of the browser's languages that the page has, else English.
  function pickLanguage(languages) {
    for (const tag of languages || []) {
      const primary = String(tag).toLowerCase().split("-")[0];
      if (Object.prototype.hasOwnProperty.call(texts, primary))
        return primary;
    }
    return "en";
  }

  // The decimal and thousands separators of a locale, each a single code
  // point; where the locale gives none, or more than one character, the
  // toolkit's own "." and ",".
  function separators(locale) {
    let decimal = ".", group = ",";
    try {
      for (const part of new Intl.NumberFormat(locale, { useGrouping: true }).formatToParts(12345.6)) {
        if (part.type === "decimal")
          decimal = part.value;
        else if (part.type === "group")
          group = part.value;
      }
    } catch (error) {
      // An unknown locale keeps the toolkit's own.
    }
    const single = (text, fallback) => ([...text].length === 1 ? text.codePointAt(0) : fallback.codePointAt(0));
    return { decimal: single(decimal, "."), group: single(group, ",") };
  }

  // The separators as this browser gave them on an earlier visit, else
  // looked up and kept: the first look into a locale's data holds the page
  // up for a while. They are kept per language and per browser version,
  // since an update of the browser may bring new locale data.
  function keptSeparators(locale, storage, browser, lookUp = separators) {
    const key = "sailboat-separators:" + locale + ":" + browser;
    const codePoint = (value) => Number.isInteger(value) && value > 0 && value <= 0x10ffff;
    try {
      const [decimal, group] = String(storage.getItem(key) || "").split(",").map(Number);
      if (codePoint(decimal) && codePoint(group))
        return { decimal, group };
    } catch (error) {
      // No storage, or none for this page: looked up every time, then.
    }
    const found = lookUp(locale);
    try {
      storage.setItem(key, found.decimal + "," + found.group);
    } catch (error) {
      // The same.
    }
    return found;
  }

  exports.texts = texts;
  exports.keptSeparators = keptSeparators;
  exports.pickLanguage = pickLanguage;
  exports.separators = separators;
})(typeof module === "object" ? module.exports : (globalThis.Sailboat = globalThis.Sailboat || {}));
