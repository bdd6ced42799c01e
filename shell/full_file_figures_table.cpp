// Made by tools/file_figures (full_file_figures_maker); do not edit, make it again.
#include "shell/full_file_figures.h"

const long long FullFileFiguresCap = 25000;

const FullFileFigures FullFileFiguresTable[] = {
    {{static_cast<Race>(0), static_cast<CharacterClass>(1)}, {1442.4942656802484, 6423, 1.6421811230734623e-08}},  // Human Fighter
    {{static_cast<Race>(0), static_cast<CharacterClass>(7)}, {376.24618843107373, 1646, 4.2507278640933549e-31}},  // Human Ranger
    {{static_cast<Race>(0), static_cast<CharacterClass>(5)}, {512.07505415231219, 2246, 5.5686078639915206e-23}},  // Human Paladin
    {{static_cast<Race>(0), static_cast<CharacterClass>(2)}, {1803.3663926159775, 8029, 5.9262720632934161e-07}},  // Human Cleric
    {{static_cast<Race>(0), static_cast<CharacterClass>(6)}, {945.70194367806948, 4186, 1.1350706017340299e-12}},  // Human Druid
    {{static_cast<Race>(0), static_cast<CharacterClass>(0)}, {1803.3663926159775, 8029, 5.9262720632934161e-07}},  // Human Mage
    {{static_cast<Race>(0), static_cast<CharacterClass>(3)}, {1803.3663926159775, 8029, 5.9262720632934161e-07}},  // Human Thief
    {{static_cast<Race>(0), static_cast<CharacterClass>(4)}, {838.40122549395062, 3696, 2.980840021508052e-14}},  // Human Bard
    {{static_cast<Race>(0), static_cast<CharacterClass>(18)}, {1215.5954315139406, 5389, 5.2692969011236724e-10}},  // Human Abjurer
    {{static_cast<Race>(0), static_cast<CharacterClass>(19)}, {1215.5954315139406, 5389, 5.2692969011236724e-10}},  // Human Conjurer
    {{static_cast<Race>(0), static_cast<CharacterClass>(20)}, {1034.6384569463753, 4580, 1.2123060842627558e-11}},  // Human Diviner
    {{static_cast<Race>(0), static_cast<CharacterClass>(21)}, {1034.6384569463753, 4580, 1.2123060842627558e-11}},  // Human Enchanter
    {{static_cast<Race>(0), static_cast<CharacterClass>(22)}, {1034.6384569463753, 4580, 1.2123060842627558e-11}},  // Human Illusionist
    {{static_cast<Race>(0), static_cast<CharacterClass>(23)}, {1034.6384569463753, 4580, 1.2123060842627558e-11}},  // Human Invoker
    {{static_cast<Race>(0), static_cast<CharacterClass>(24)}, {1034.6384569463753, 4580, 1.2123060842627558e-11}},  // Human Necromancer
    {{static_cast<Race>(0), static_cast<CharacterClass>(25)}, {1215.5954315139406, 5389, 5.2692969011236724e-10}},  // Human Transmuter
    {{static_cast<Race>(1), static_cast<CharacterClass>(1)}, {816.5953960341277, 3562, 9.2474407269383836e-15}},  // Dwarf Fighter
    {{static_cast<Race>(1), static_cast<CharacterClass>(2)}, {907.78197970162273, 3943, 2.0962064070590778e-13}},  // Dwarf Cleric
    {{static_cast<Race>(1), static_cast<CharacterClass>(3)}, {915.97061619369038, 3978, 2.7065369273138748e-13}},  // Dwarf Thief
    {{static_cast<Race>(1), static_cast<CharacterClass>(9)}, {881.87664545560813, 3830, 8.8424848900184415e-14}},  // Dwarf Fighter/Cleric
    {{static_cast<Race>(1), static_cast<CharacterClass>(10)}, {889.77402342137952, 3864, 1.1482913264502511e-13}},  // Dwarf Fighter/Thief
    {{static_cast<Race>(2), static_cast<CharacterClass>(1)}, {6808.1165960155022, 30306, 0.022392992502123548}},  // Elf Fighter
    {{static_cast<Race>(2), static_cast<CharacterClass>(7)}, {54.867986983150388, 245, 1.089473030613364e-204}},  // Elf Ranger
    {{static_cast<Race>(2), static_cast<CharacterClass>(0)}, {6967.8971022041687, 31018, 0.024435118102599879}},  // Elf Mage
    {{static_cast<Race>(2), static_cast<CharacterClass>(3)}, {6830.7600472934901, 30407, 0.022677050633176744}},  // Elf Thief
    {{static_cast<Race>(2), static_cast<CharacterClass>(8)}, {6619.4128850966745, 29463, 0.02008796015289557}},  // Elf Fighter/Mage
    {{static_cast<Race>(2), static_cast<CharacterClass>(10)}, {6483.3169523089691, 28856, 0.018503010592414181}},  // Elf Fighter/Thief
    {{static_cast<Race>(2), static_cast<CharacterClass>(14)}, {6642.0124749435245, 29564, 0.020357086568871769}},  // Elf Mage/Thief
    {{static_cast<Race>(2), static_cast<CharacterClass>(16)}, {6296.7155874664513, 28023, 0.016433926403057367}},  // Elf Fighter/Mage/Thief
    {{static_cast<Race>(3), static_cast<CharacterClass>(1)}, {1025.81598417758, 4457, 6.0742948276458672e-12}},  // Gnome Fighter
    {{static_cast<Race>(3), static_cast<CharacterClass>(2)}, {3504.9401781604838, 15603, 0.00062426482946339611}},  // Gnome Cleric
    {{static_cast<Race>(3), static_cast<CharacterClass>(3)}, {1200.151434585923, 5182, 2.2446902087149007e-10}},  // Gnome Thief
    {{static_cast<Race>(3), static_cast<CharacterClass>(22)}, {549.49250908770989, 2335, 3.8902400698060696e-22}},  // Gnome Illusionist
    {{static_cast<Race>(3), static_cast<CharacterClass>(9)}, {3341.8815419014636, 14875, 0.00043510071710795137}},  // Gnome Fighter/Cleric
    {{static_cast<Race>(3), static_cast<CharacterClass>(10)}, {1146.3592817122783, 4948, 7.854044099462185e-11}},  // Gnome Fighter/Thief
    {{static_cast<Race>(3), static_cast<CharacterClass>(13)}, {6662.0804763368233, 29652, 0.020592862618287199}},  // Gnome Cleric/Thief
    {{static_cast<Race>(4), static_cast<CharacterClass>(1)}, {3520.9406484698793, 15958, 0.00073563827551415592}},  // Half-elf Fighter
    {{static_cast<Race>(4), static_cast<CharacterClass>(7)}, {724.62685763019829, 3290, 6.3625100961767841e-16}},  // Half-elf Ranger
    {{static_cast<Race>(4), static_cast<CharacterClass>(2)}, {6995.5668834185381, 31918, 0.027129683544030111}},  // Half-elf Cleric
    {{static_cast<Race>(4), static_cast<CharacterClass>(6)}, {632.10712366549421, 2683, 2.3428475848263374e-19}},  // Half-elf Druid
    {{static_cast<Race>(4), static_cast<CharacterClass>(0)}, {3584.8305338025261, 15960, 0.00073640127076158982}},  // Half-elf Mage
    {{static_cast<Race>(4), static_cast<CharacterClass>(3)}, {3532.1111845122073, 16008, 0.00075259013820661979}},  // Half-elf Thief
    {{static_cast<Race>(4), static_cast<CharacterClass>(4)}, {1659.1329231645882, 7314, 1.460160909908451e-07}},  // Half-elf Bard
    {{static_cast<Race>(4), static_cast<CharacterClass>(8)}, {3409.9144729053851, 15179, 0.0005081679857747109}},  // Half-elf Fighter/Mage
    {{static_cast<Race>(4), static_cast<CharacterClass>(9)}, {6653.6164928285089, 30357, 0.022536123790239289}},  // Half-elf Fighter/Cleric
    {{static_cast<Race>(4), static_cast<CharacterClass>(10)}, {3360.0340966455406, 15227, 0.00052049177733022134}},  // Half-elf Fighter/Thief
    {{static_cast<Race>(4), static_cast<CharacterClass>(11)}, {580.56759509851656, 2463, 5.0484127193172694e-21}},  // Half-elf Fighter/Druid
    {{static_cast<Race>(4), static_cast<CharacterClass>(12)}, {6820.7936232817419, 30361, 0.022549046667635908}},  // Half-elf Cleric/Mage
    {{static_cast<Race>(4), static_cast<CharacterClass>(13)}, {6675.724314166343, 30458, 0.022820785090340946}},  // Half-elf Cleric/Thief
    {{static_cast<Race>(4), static_cast<CharacterClass>(14)}, {3421.2631289284336, 15230, 0.00052108476626422839}},  // Half-elf Mage/Thief
    {{static_cast<Race>(4), static_cast<CharacterClass>(15)}, {724.62685763019829, 3290, 6.3625100961767841e-16}},  // Half-elf Cleric/Ranger
    {{static_cast<Race>(4), static_cast<CharacterClass>(16)}, {3247.9314441657125, 14456, 0.00034775465288969649}},  // Half-elf Fighter/Mage/Thief
    {{static_cast<Race>(4), static_cast<CharacterClass>(17)}, {6474.1971347717163, 28815, 0.018396804710707822}},  // Half-elf Fighter/Mage/Cleric
    {{static_cast<Race>(5), static_cast<CharacterClass>(1)}, {3284.1361169892939, 14620, 0.00038027633649615779}},  // Halfling Fighter
    {{static_cast<Race>(5), static_cast<CharacterClass>(2)}, {6733.3071354152398, 29983, 0.021494794704745232}},  // Halfling Cleric
    {{static_cast<Race>(5), static_cast<CharacterClass>(3)}, {3284.1247705310807, 14620, 0.00038027633649615779}},  // Halfling Thief
    {{static_cast<Race>(5), static_cast<CharacterClass>(10)}, {3145.0129697532761, 13999, 0.00026817836595855414}},  // Halfling Fighter/Thief
};

const std::size_t FullFileFiguresCount = sizeof(FullFileFiguresTable) / sizeof(FullFileFiguresTable[0]);
