#pragma once
// The pieces that end every text the game shares (the title's and the result's): the hashtag line,
// then the store line, its heading followed directly by the store link.

struct ShareText {
    static constexpr const char* kHashtags = "\n#Krumpa #クイブラ #Quibra";
    static constexpr const char* kStoreHeading = "\n【Storeはコチラ☆】";
    static constexpr const char* kStoreLink =
        "https://play.google.com/store/apps/details?id=jp.co.quibra.Wexolo";
};
