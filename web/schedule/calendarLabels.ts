// The calendar's own labels in the interface languages. Each list holds the
// translations in the order of CALENDAR_LABELS; English has no list.

export const CALENDAR_LABELS = [
  "Day", "Week", "Month", "Year", "Today", "Previous Period", "Next Period", "Jump To Date",
  "Search Visits", "Employee", "Status", "Service Type", "Clear Filters", "All Employees", "Unassigned", "All Statuses",
  "All Services", "Unscheduled Visits", "No Matching Visits", "No Visits", "Previous Visits", "Next Visits", "Scheduled Time", "Estimated Duration",
  "Customer", "Service", "Location", "Matching Service Visits", "Page", "of", "more", "Unscheduled",
  "Scheduled", "In Progress", "On Hold", "Completed", "Cancelled", "Missed", "Open Visit", "No Unscheduled Visits",
] as const;

export const CALENDAR_TRANSLATIONS: Readonly<Record<string, readonly string[]>> = {
  si: [
    "දිනය", "සතිය", "මාසය", "වර්ෂය", "අද", "පෙර කාලය", "ඊළඟ කාලය", "දිනයට යන්න",
    "චාරිකා සොයන්න", "සේවකයා", "තත්ත්වය", "සේවා වර්ගය", "පෙරහන් ඉවත් කරන්න", "සියලු සේවකයන්", "පවරා නැත", "සියලු තත්ත්ව",
    "සියලු සේවා", "කාලසටහන් නොකළ චාරිකා", "ගැළපෙන චාරිකා නැත", "චාරිකා නැත", "පෙර චාරිකා", "ඊළඟ චාරිකා", "නියමිත වේලාව", "ඇස්තමේන්තු කාලය",
    "පාරිභෝගිකයා", "සේවාව", "ස්ථානය", "ගැළපෙන සේවා චාරිකා", "පිටුව", "අතරින්", "තවත්", "කාලසටහන් නොකළ",
    "කාලසටහන් කළ", "ක්‍රියාත්මකයි", "රඳවා ඇත", "සම්පූර්ණයි", "අවලංගුයි", "මඟ හැරුණු", "චාරිකාව විවෘත කරන්න", "කාලසටහන් නොකළ චාරිකා නැත",
  ],
  ta: [
    "நாள்", "வாரம்", "மாதம்", "ஆண்டு", "இன்று", "முந்தைய காலம்", "அடுத்த காலம்", "தேதிக்குச் செல்",
    "வருகைகளைத் தேடு", "பணியாளர்", "நிலை", "சேவை வகை", "வடிப்பான்களை அழி", "அனைத்து பணியாளர்கள்", "ஒதுக்கப்படவில்லை", "அனைத்து நிலைகள்",
    "அனைத்து சேவைகள்", "திட்டமிடப்படாத வருகைகள்", "பொருந்தும் வருகைகள் இல்லை", "வருகைகள் இல்லை", "முந்தைய வருகைகள்", "அடுத்த வருகைகள்", "திட்டமிட்ட நேரம்", "மதிப்பிடப்பட்ட கால அளவு",
    "வாடிக்கையாளர்", "சேவை", "இடம்", "பொருந்தும் சேவை வருகைகள்", "பக்கம்", "இல்", "மேலும்", "திட்டமிடப்படாதது",
    "திட்டமிடப்பட்டது", "நடைபெறுகிறது", "நிறுத்தி வைக்கப்பட்டது", "முடிந்தது", "ரத்து செய்யப்பட்டது", "தவறவிட்டது", "வருகையைத் திற", "திட்டமிடப்படாத வருகைகள் இல்லை",
  ],
  ar: [
    "يوم", "أسبوع", "شهر", "سنة", "اليوم", "الفترة السابقة", "الفترة التالية", "الانتقال إلى تاريخ",
    "البحث في الزيارات", "الموظف", "الحالة", "نوع الخدمة", "مسح عوامل التصفية", "كل الموظفين", "غير مُسند", "كل الحالات",
    "كل الخدمات", "زيارات غير مجدولة", "لا توجد زيارات مطابقة", "لا توجد زيارات", "الزيارات السابقة", "الزيارات التالية", "الوقت المحدد", "المدة المقدرة",
    "العميل", "الخدمة", "الموقع", "زيارات خدمة مطابقة", "صفحة", "من", "المزيد", "غير مجدولة",
    "مجدولة", "قيد التنفيذ", "معلّقة", "مكتملة", "ملغاة", "فائتة", "فتح الزيارة", "لا توجد زيارات غير مجدولة",
  ],
  fr: [
    "Jour", "Semaine", "Mois", "Année", "Aujourd’hui", "Période précédente", "Période suivante", "Aller à la date",
    "Rechercher des visites", "Employé", "Statut", "Type de service", "Effacer les filtres", "Tous les employés", "Non attribué", "Tous les statuts",
    "Tous les services", "Visites non planifiées", "Aucune visite correspondante", "Aucune visite", "Visites précédentes", "Visites suivantes", "Heure prévue", "Durée estimée",
    "Client", "Service", "Lieu", "Visites de service correspondantes", "Page", "sur", "de plus", "Non planifiée",
    "Planifiée", "En cours", "En attente", "Terminée", "Annulée", "Manquée", "Ouvrir la visite", "Aucune visite non planifiée",
  ],
  es: [
    "Día", "Semana", "Mes", "Año", "Hoy", "Periodo anterior", "Periodo siguiente", "Ir a la fecha",
    "Buscar visitas", "Empleado", "Estado", "Tipo de servicio", "Borrar filtros", "Todos los empleados", "Sin asignar", "Todos los estados",
    "Todos los servicios", "Visitas sin programar", "No hay visitas coincidentes", "Sin visitas", "Visitas anteriores", "Visitas siguientes", "Hora programada", "Duración estimada",
    "Cliente", "Servicio", "Ubicación", "Visitas de servicio coincidentes", "Página", "de", "más", "Sin programar",
    "Programada", "En curso", "En espera", "Completada", "Cancelada", "Perdida", "Abrir visita", "No hay visitas sin programar",
  ],
  de: [
    "Tag", "Woche", "Monat", "Jahr", "Heute", "Vorheriger Zeitraum", "Nächster Zeitraum", "Zu Datum springen",
    "Besuche suchen", "Mitarbeiter", "Status", "Serviceart", "Filter zurücksetzen", "Alle Mitarbeiter", "Nicht zugewiesen", "Alle Status",
    "Alle Services", "Ungeplante Besuche", "Keine passenden Besuche", "Keine Besuche", "Vorherige Besuche", "Nächste Besuche", "Geplante Zeit", "Geschätzte Dauer",
    "Kunde", "Service", "Ort", "Passende Servicebesuche", "Seite", "von", "weitere", "Ungeplant",
    "Geplant", "In Bearbeitung", "Angehalten", "Abgeschlossen", "Storniert", "Verpasst", "Besuch öffnen", "Keine ungeplanten Besuche",
  ],
  pt: [
    "Dia", "Semana", "Mês", "Ano", "Hoje", "Período anterior", "Próximo período", "Ir para a data",
    "Pesquisar visitas", "Funcionário", "Estado", "Tipo de serviço", "Limpar filtros", "Todos os funcionários", "Não atribuído", "Todos os estados",
    "Todos os serviços", "Visitas não agendadas", "Nenhuma visita correspondente", "Sem visitas", "Visitas anteriores", "Próximas visitas", "Hora agendada", "Duração estimada",
    "Cliente", "Serviço", "Local", "Visitas de serviço correspondentes", "Página", "de", "mais", "Não agendada",
    "Agendada", "Em andamento", "Em espera", "Concluída", "Cancelada", "Perdida", "Abrir visita", "Nenhuma visita não agendada",
  ],
  zh: [
    "日", "周", "月", "年", "今天", "上一时段", "下一时段", "跳转到日期",
    "搜索上门服务", "员工", "状态", "服务类型", "清除筛选", "所有员工", "未分配", "所有状态",
    "所有服务", "未排期的上门服务", "没有匹配的上门服务", "没有上门服务", "上一页服务", "下一页服务", "预定时间", "预计时长",
    "客户", "服务", "地点", "项匹配的上门服务", "第", "共", "更多", "未排期",
    "已排期", "进行中", "暂停", "已完成", "已取消", "已错过", "打开上门服务", "没有未排期的上门服务",
  ],
  hi: [
    "दिन", "सप्ताह", "महीना", "वर्ष", "आज", "पिछली अवधि", "अगली अवधि", "तारीख पर जाएँ",
    "विज़िट खोजें", "कर्मचारी", "स्थिति", "सेवा प्रकार", "फ़िल्टर हटाएँ", "सभी कर्मचारी", "असाइन नहीं", "सभी स्थितियाँ",
    "सभी सेवाएँ", "अनिर्धारित विज़िट", "कोई मेल खाती विज़िट नहीं", "कोई विज़िट नहीं", "पिछली विज़िट", "अगली विज़िट", "निर्धारित समय", "अनुमानित अवधि",
    "ग्राहक", "सेवा", "स्थान", "मेल खाती सेवा विज़िट", "पृष्ठ", "में से", "और", "अनिर्धारित",
    "निर्धारित", "प्रगति में", "रोका गया", "पूर्ण", "रद्द", "छूटी हुई", "विज़िट खोलें", "कोई अनिर्धारित विज़िट नहीं",
  ],
  bn: [
    "দিন", "সপ্তাহ", "মাস", "বছর", "আজ", "আগের সময়কাল", "পরের সময়কাল", "তারিখে যান",
    "ভিজিট খুঁজুন", "কর্মী", "অবস্থা", "সেবার ধরন", "ফিল্টার মুছুন", "সব কর্মী", "বরাদ্দ হয়নি", "সব অবস্থা",
    "সব সেবা", "অনির্ধারিত ভিজিট", "মিলে যাওয়া কোনো ভিজিট নেই", "কোনো ভিজিট নেই", "আগের ভিজিট", "পরের ভিজিট", "নির্ধারিত সময়", "আনুমানিক সময়কাল",
    "গ্রাহক", "সেবা", "অবস্থান", "মিলে যাওয়া সেবা ভিজিট", "পৃষ্ঠা", "এর মধ্যে", "আরও", "অনির্ধারিত",
    "নির্ধারিত", "চলমান", "স্থগিত", "সম্পন্ন", "বাতিল", "বাদ পড়েছে", "ভিজিট খুলুন", "কোনো অনির্ধারিত ভিজিট নেই",
  ],
  ur: [
    "دن", "ہفتہ", "مہینہ", "سال", "آج", "پچھلی مدت", "اگلی مدت", "تاریخ پر جائیں",
    "وزٹ تلاش کریں", "ملازم", "حالت", "سروس کی قسم", "فلٹر صاف کریں", "تمام ملازمین", "تفویض نہیں", "تمام حالتیں",
    "تمام سروسز", "غیر طے شدہ وزٹ", "کوئی مماثل وزٹ نہیں", "کوئی وزٹ نہیں", "پچھلے وزٹ", "اگلے وزٹ", "طے شدہ وقت", "متوقع دورانیہ",
    "گاہک", "سروس", "مقام", "مماثل سروس وزٹ", "صفحہ", "میں سے", "مزید", "غیر طے شدہ",
    "طے شدہ", "جاری", "روکا گیا", "مکمل", "منسوخ", "چھوٹ گیا", "وزٹ کھولیں", "کوئی غیر طے شدہ وزٹ نہیں",
  ],
  fa: [
    "روز", "هفته", "ماه", "سال", "امروز", "دوره قبلی", "دوره بعدی", "رفتن به تاریخ",
    "جستجوی بازدیدها", "کارمند", "وضعیت", "نوع خدمت", "پاک کردن فیلترها", "همه کارمندان", "واگذار نشده", "همه وضعیت‌ها",
    "همه خدمات", "بازدیدهای زمان‌بندی‌نشده", "بازدید منطبقی نیست", "بازدیدی نیست", "بازدیدهای قبلی", "بازدیدهای بعدی", "زمان برنامه‌ریزی‌شده", "مدت تخمینی",
    "مشتری", "خدمت", "مکان", "بازدید خدمت منطبق", "صفحه", "از", "بیشتر", "زمان‌بندی‌نشده",
    "زمان‌بندی‌شده", "در حال انجام", "در انتظار", "تکمیل‌شده", "لغوشده", "ازدست‌رفته", "باز کردن بازدید", "بازدید زمان‌بندی‌نشده‌ای نیست",
  ],
  ru: [
    "День", "Неделя", "Месяц", "Год", "Сегодня", "Предыдущий период", "Следующий период", "Перейти к дате",
    "Поиск визитов", "Сотрудник", "Статус", "Тип услуги", "Сбросить фильтры", "Все сотрудники", "Не назначен", "Все статусы",
    "Все услуги", "Незапланированные визиты", "Нет подходящих визитов", "Нет визитов", "Предыдущие визиты", "Следующие визиты", "Запланированное время", "Ожидаемая длительность",
    "Клиент", "Услуга", "Место", "Подходящие сервисные визиты", "Страница", "из", "ещё", "Не запланирован",
    "Запланирован", "В работе", "Приостановлен", "Завершён", "Отменён", "Пропущен", "Открыть визит", "Нет незапланированных визитов",
  ],
  ja: [
    "日", "週", "月", "年", "今日", "前の期間", "次の期間", "日付へ移動",
    "訪問を検索", "担当者", "ステータス", "サービス種別", "フィルターをクリア", "すべての担当者", "未割り当て", "すべてのステータス",
    "すべてのサービス", "未予定の訪問", "該当する訪問はありません", "訪問なし", "前の訪問", "次の訪問", "予定時刻", "所要時間の目安",
    "顧客", "サービス", "場所", "件の該当サービス訪問", "ページ", "／", "件を表示", "未予定",
    "予定済み", "作業中", "保留中", "完了", "キャンセル", "不在", "訪問を開く", "未予定の訪問はありません",
  ],
  ko: [
    "일", "주", "월", "연", "오늘", "이전 기간", "다음 기간", "날짜로 이동",
    "방문 검색", "직원", "상태", "서비스 유형", "필터 지우기", "모든 직원", "미배정", "모든 상태",
    "모든 서비스", "미예약 방문", "일치하는 방문 없음", "방문 없음", "이전 방문", "다음 방문", "예약 시간", "예상 소요 시간",
    "고객", "서비스", "위치", "건의 일치하는 서비스 방문", "페이지", "/", "더 보기", "미예약",
    "예약됨", "진행 중", "보류", "완료", "취소됨", "누락", "방문 열기", "미예약 방문 없음",
  ],
  it: [
    "Giorno", "Settimana", "Mese", "Anno", "Oggi", "Periodo precedente", "Periodo successivo", "Vai alla data",
    "Cerca visite", "Dipendente", "Stato", "Tipo di servizio", "Cancella filtri", "Tutti i dipendenti", "Non assegnato", "Tutti gli stati",
    "Tutti i servizi", "Visite non pianificate", "Nessuna visita corrispondente", "Nessuna visita", "Visite precedenti", "Visite successive", "Orario previsto", "Durata stimata",
    "Cliente", "Servizio", "Luogo", "Visite di servizio corrispondenti", "Pagina", "di", "altre", "Non pianificata",
    "Pianificata", "In corso", "In attesa", "Completata", "Annullata", "Mancata", "Apri visita", "Nessuna visita non pianificata",
  ],
  tr: [
    "Gün", "Hafta", "Ay", "Yıl", "Bugün", "Önceki dönem", "Sonraki dönem", "Tarihe git",
    "Ziyaret ara", "Çalışan", "Durum", "Hizmet türü", "Filtreleri temizle", "Tüm çalışanlar", "Atanmamış", "Tüm durumlar",
    "Tüm hizmetler", "Planlanmamış ziyaretler", "Eşleşen ziyaret yok", "Ziyaret yok", "Önceki ziyaretler", "Sonraki ziyaretler", "Planlanan saat", "Tahmini süre",
    "Müşteri", "Hizmet", "Konum", "Eşleşen hizmet ziyareti", "Sayfa", "/", "daha", "Planlanmamış",
    "Planlandı", "Devam ediyor", "Beklemede", "Tamamlandı", "İptal edildi", "Kaçırıldı", "Ziyareti aç", "Planlanmamış ziyaret yok",
  ],
  id: [
    "Hari", "Minggu", "Bulan", "Tahun", "Hari ini", "Periode sebelumnya", "Periode berikutnya", "Lompat ke tanggal",
    "Cari kunjungan", "Karyawan", "Status", "Jenis layanan", "Hapus filter", "Semua karyawan", "Belum ditugaskan", "Semua status",
    "Semua layanan", "Kunjungan belum dijadwalkan", "Tidak ada kunjungan yang cocok", "Tidak ada kunjungan", "Kunjungan sebelumnya", "Kunjungan berikutnya", "Waktu terjadwal", "Perkiraan durasi",
    "Pelanggan", "Layanan", "Lokasi", "Kunjungan layanan yang cocok", "Halaman", "dari", "lainnya", "Belum dijadwalkan",
    "Terjadwal", "Sedang berjalan", "Ditunda", "Selesai", "Dibatalkan", "Terlewat", "Buka kunjungan", "Tidak ada kunjungan belum dijadwalkan",
  ],
  vi: [
    "Ngày", "Tuần", "Tháng", "Năm", "Hôm nay", "Kỳ trước", "Kỳ sau", "Đến ngày",
    "Tìm lượt thăm", "Nhân viên", "Trạng thái", "Loại dịch vụ", "Xóa bộ lọc", "Tất cả nhân viên", "Chưa phân công", "Tất cả trạng thái",
    "Tất cả dịch vụ", "Lượt thăm chưa lên lịch", "Không có lượt thăm phù hợp", "Không có lượt thăm", "Lượt thăm trước", "Lượt thăm sau", "Giờ đã hẹn", "Thời lượng ước tính",
    "Khách hàng", "Dịch vụ", "Địa điểm", "lượt thăm dịch vụ phù hợp", "Trang", "trên", "thêm", "Chưa lên lịch",
    "Đã lên lịch", "Đang thực hiện", "Tạm dừng", "Hoàn thành", "Đã hủy", "Bị lỡ", "Mở lượt thăm", "Không có lượt thăm chưa lên lịch",
  ],
  th: [
    "วัน", "สัปดาห์", "เดือน", "ปี", "วันนี้", "ช่วงก่อนหน้า", "ช่วงถัดไป", "ไปยังวันที่",
    "ค้นหาการเข้าบริการ", "พนักงาน", "สถานะ", "ประเภทบริการ", "ล้างตัวกรอง", "พนักงานทั้งหมด", "ยังไม่มอบหมาย", "ทุกสถานะ",
    "บริการทั้งหมด", "การเข้าบริการที่ยังไม่นัด", "ไม่มีการเข้าบริการที่ตรงกัน", "ไม่มีการเข้าบริการ", "การเข้าบริการก่อนหน้า", "การเข้าบริการถัดไป", "เวลานัด", "ระยะเวลาโดยประมาณ",
    "ลูกค้า", "บริการ", "สถานที่", "การเข้าบริการที่ตรงกัน", "หน้า", "จาก", "เพิ่มเติม", "ยังไม่นัด",
    "นัดแล้ว", "กำลังดำเนินการ", "พักไว้", "เสร็จสิ้น", "ยกเลิก", "พลาดนัด", "เปิดการเข้าบริการ", "ไม่มีการเข้าบริการที่ยังไม่นัด",
  ],
  nl: [
    "Dag", "Week", "Maand", "Jaar", "Vandaag", "Vorige periode", "Volgende periode", "Naar datum",
    "Bezoeken zoeken", "Medewerker", "Status", "Soort dienst", "Filters wissen", "Alle medewerkers", "Niet toegewezen", "Alle statussen",
    "Alle diensten", "Niet-ingeplande bezoeken", "Geen passende bezoeken", "Geen bezoeken", "Vorige bezoeken", "Volgende bezoeken", "Geplande tijd", "Geschatte duur",
    "Klant", "Dienst", "Locatie", "Passende servicebezoeken", "Pagina", "van", "meer", "Niet ingepland",
    "Ingepland", "Bezig", "In de wacht", "Voltooid", "Geannuleerd", "Gemist", "Bezoek openen", "Geen niet-ingeplande bezoeken",
  ],
  pl: [
    "Dzień", "Tydzień", "Miesiąc", "Rok", "Dziś", "Poprzedni okres", "Następny okres", "Przejdź do daty",
    "Szukaj wizyt", "Pracownik", "Status", "Rodzaj usługi", "Wyczyść filtry", "Wszyscy pracownicy", "Nieprzypisane", "Wszystkie statusy",
    "Wszystkie usługi", "Niezaplanowane wizyty", "Brak pasujących wizyt", "Brak wizyt", "Poprzednie wizyty", "Następne wizyty", "Zaplanowana godzina", "Szacowany czas",
    "Klient", "Usługa", "Lokalizacja", "Pasujące wizyty serwisowe", "Strona", "z", "więcej", "Niezaplanowana",
    "Zaplanowana", "W toku", "Wstrzymana", "Zakończona", "Anulowana", "Nieodbyta", "Otwórz wizytę", "Brak niezaplanowanych wizyt",
  ],
  sw: [
    "Siku", "Wiki", "Mwezi", "Mwaka", "Leo", "Kipindi kilichopita", "Kipindi kijacho", "Nenda kwa tarehe",
    "Tafuta ziara", "Mfanyakazi", "Hali", "Aina ya huduma", "Futa vichujio", "Wafanyakazi wote", "Hajapangiwa", "Hali zote",
    "Huduma zote", "Ziara zisizopangwa", "Hakuna ziara zinazolingana", "Hakuna ziara", "Ziara zilizopita", "Ziara zijazo", "Muda uliopangwa", "Muda unaokadiriwa",
    "Mteja", "Huduma", "Mahali", "Ziara za huduma zinazolingana", "Ukurasa", "kati ya", "zaidi", "Haijapangwa",
    "Imepangwa", "Inaendelea", "Imesitishwa", "Imekamilika", "Imeghairiwa", "Imekosekana", "Fungua ziara", "Hakuna ziara zisizopangwa",
  ],
};

const LEGEND_LABEL = "Status Legend";

/** A calendar label in a language; labels outside the calendar's own list go to the shared translation. */
export function calendarLabel(language: string, key: string, translate: (label: string) => string): string {
  if (key === LEGEND_LABEL) return `${calendarLabel(language, "Status", translate)} · ${translate("Calendar")}`;
  const index = (CALENDAR_LABELS as readonly string[]).indexOf(key);
  const list = CALENDAR_TRANSLATIONS[language];
  if (list && index >= 0) return list[index];
  return translate(key);
}
